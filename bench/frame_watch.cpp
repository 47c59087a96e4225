// Times the presented frames of a program's window from outside, through the
// X server, as the latency probe times the game's: each frame is seen as a
// damage event, and after each one the probe's strip is read, as the probe
// reads it to see where the character stands (each read is one more round
// trip through the X server, and the floor must pay for the same ones).
//
//   frame_watch <pid> <name> [seconds]
//       prints "figure pacing_present_floor.<name>.*" (see PrintPacing) once
//       the intervals between frames add up to that many seconds (15)
//   frame_watch <pid> <name> start <started at>
//       prints "figure startup.<name>.ms": from `started at` (milliseconds on
//       the monotonic clock, when the program was started) to the moment its
//       window first shows a picture (the strip in 16 colours or more; an
//       unpainted window shows one or two)
#include "bench/probe_figures.h"
#include "bench/probe_window.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

double TimeToPicture(probe::GameWindow& window, double startedAt) {
    const double giveUpAt = probe::NowMs() + 30e3;
    while (probe::NowMs() < giveUpAt) {
        const std::vector<std::uint32_t>& pixels = window.ReadArea();
        const double at = probe::NowMs();
        std::set<std::uint32_t> colours;
        for (size_t i = 0; i < pixels.size() && colours.size() < 16; i += 7) {
            colours.insert(pixels[i]);
        }
        if (colours.size() >= 16) {
            return at - startedAt;
        }
        window.WaitForFrames(2);
    }
    throw std::runtime_error("no picture for 30 s");
}

std::vector<double> Intervals(probe::GameWindow& window, double seconds) {
    // Let the first frames settle, then time from a frame on.
    double last = -1;
    double sum = 0;
    std::vector<double> intervals;
    const double settleUntil = probe::NowMs() + 500;
    while (sum < seconds * 1e3) {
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
        }
        last = frames.arrival;
    }
    return intervals;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <pid> <name> [seconds | start <started at>]\n", argv[0]);
        return 2;
    }
    const auto pid = static_cast<pid_t>(std::atoi(argv[1]));
    const bool start = argc > 4 && std::string(argv[3]) == "start";
    try {
        probe::GameWindow window(pid, probe::CharacterStrip, 30e3);
        if (start) {
            probe::PrintFigure(std::string("startup.") + argv[2] + ".ms", TimeToPicture(window, std::atof(argv[4])));
        } else {
            probe::PrintPacing(std::string("pacing_present_floor.") + argv[2],
                               Intervals(window, argc > 3 ? std::atof(argv[3]) : 15));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "frame_watch: %s\n", error.what());
        return 1;
    }
    return 0;
}
