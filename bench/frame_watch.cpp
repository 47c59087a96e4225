// Watches a program's window from outside as the latency probe watches the
// game's: each frame a damage event, after it the probe's strip read (the
// same round trips through the X server as the game's).
//
//   frame_watch <pid> <name> [seconds]
//       the intervals between frames until they add up to that many seconds
//       (15), after half a second: "values pacing_present_floor.<name>.intervals",
//       and the program's share of a core meanwhile, "figure cpu.<name>.*"
//   frame_watch <pid> <name> start <started at>
//       from `started at` (ms on the monotonic clock: the program's start) to
//       its window's first picture (the strip in 16 colours or more; an
//       unpainted window shows one or two): "figure startup.<name>.ms"
#include "bench/probe_figures.h"
#include "bench/probe_window.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <pid> <name> [seconds | start <started at>]\n", argv[0]);
        return 2;
    }
    const auto pid = static_cast<pid_t>(std::atoi(argv[1]));
    const std::string name = argv[2];
    try {
        probe::GameWindow window(pid, probe::CharacterStrip, 30e3);
        if (argc > 4 && std::string(argv[3]) == "start") {
            for (const double giveUpAt = probe::NowMs() + 30e3; probe::NowMs() < giveUpAt; window.WaitForFrames(2)) {
                const std::vector<std::uint32_t>& pixels = window.ReadArea();
                const double at = probe::NowMs();
                std::set<std::uint32_t> colours;
                for (size_t i = 0; i < pixels.size() && colours.size() < 16; i += 7) {
                    colours.insert(pixels[i]);
                }
                if (colours.size() >= 16) {
                    probe::PrintFigure("startup." + name + ".ms", at - std::atof(argv[4]));
                    return 0;
                }
            }
            throw std::runtime_error("no picture for 30 s");
        }
        const probe::Process process(pid, nullptr);
        const double seconds = argc > 3 ? std::atof(argv[3]) : 15;
        const double settleUntil = probe::NowMs() + 500;
        std::vector<double> intervals;
        probe::Usage first;
        double last = -1;
        for (double sum = 0; sum < seconds * 1e3;) {
            const probe::GameWindow::Frames frames = window.WaitForFrames(1000);
            if (frames.count == 0) {
                throw std::runtime_error("no frame for a second");
            }
            window.ReadArea();
            if (frames.arrival < settleUntil) {
                continue;
            }
            if (last >= 0) {
                probe::NoteFrames(intervals, frames.arrival - last, frames.count);
                sum += frames.arrival - last;
            } else {
                first = probe::Now(process, 0);
            }
            last = frames.arrival;
        }
        probe::Usage share;
        share.Add(first, probe::Now(process, static_cast<double>(intervals.size())));
        probe::PrintValues("pacing_present_floor." + name + ".intervals", intervals);
        probe::PrintUsage("cpu." + name, share, process);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "frame_watch: %s\n", error.what());
        return 1;
    }
    return 0;
}
