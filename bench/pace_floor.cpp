// The floor under the pacing figures: a bare program that only sleeps to a
// schedule of 60 frames a second (as the game's pacer does: sleep until
// 0.2 ms before each frame's time, then yield until it; a new schedule when
// more than four frames behind) and times when it wakes. Run beside the latency probe, under the same load, it shows how
// evenly the machine itself wakes a sleeping program at that moment.
//
//   pace_floor <name> [seconds]
//
// prints "figure pacing_floor.<name>.*" (see PrintPacing).
#include "bench/probe_figures.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 15;
    const auto frames = static_cast<int>(seconds * 60);
    double epoch = NowMs();
    double last = epoch;
    int index = 0;  // frame n of the schedule starts at epoch + n / 60 s
    std::vector<double> intervals;
    while (static_cast<int>(intervals.size()) < frames) {
        if (NowMs() > epoch + (index + 5) * probe::FrameMs) {
            epoch = NowMs();
            index = 0;
        }
        const double target = epoch + ++index * probe::FrameMs;
        for (double now = NowMs(); now < target; now = NowMs()) {
            if (target - now > 0.2) {
                std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(target - now - 0.2));
            } else {
                std::this_thread::yield();
            }
        }
        const double woke = NowMs();
        intervals.push_back(woke - last);
        last = woke;
    }
    probe::PrintPacing(std::string("pacing_floor.") + argv[1], intervals);
    return 0;
}
