// Times the presented frames of a program's window from outside, through the
// X server, as the latency probe times the game's: each frame is seen as a
// damage event, and after each one the probe's strip is read, as the probe
// reads it to see where the character stands (each read is one more round
// trip through the X server, and on a virtual machine each round trip can
// wait for a processor, so the floor must pay for the same ones). With
// `floor_bench paced` it gives the floor under the game's pacing figures: a
// bare program that only copies a 640 x 480 picture to its window and keeps
// to the game's own pacer.
//
//   frame_watch <pid> <name> [seconds]
//
// prints "figure pacing_present_floor.<name>.*" (see PrintPacing) once the
// intervals between frames add up to that many seconds (15).
#include "bench/probe_figures.h"
#include "bench/probe_window.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <pid> <name> [seconds]\n", argv[0]);
        return 2;
    }
    const auto pid = static_cast<pid_t>(std::atoi(argv[1]));
    const double seconds = argc > 3 ? std::atof(argv[3]) : 15;
    try {
        probe::GameWindow window(pid, probe::CharacterStrip, 30e3);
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
        probe::PrintPacing(std::string("pacing_present_floor.") + argv[2], intervals);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "frame_watch: %s\n", error.what());
        return 1;
    }
    return 0;
}
