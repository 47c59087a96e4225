// The floor under the pacing figures: the game's own frame pacer, alone in a
// bare program that draws and shows nothing, timing when each wait ends. Run
// beside the latency probe, under the same load, it shows how evenly the
// machine lets a program keep a 60 Hz schedule at that moment; what the game's
// presented frames add to it is then drawing, presenting and the X server.
//
//   pace_floor <name> [seconds]
//
// prints "figure pacing_floor.<name>.*" (see PrintPacing).
#include "bench/probe_figures.h"
#include "platform/sdl/display/pacer.h"

#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 15;
    const auto frames = static_cast<size_t>(seconds * 60);
    sdl::FramePacer pacer(60);
    pacer.WaitForNextFrame();  // starts the schedule
    double last = probe::NowMs();
    std::vector<double> intervals;
    while (intervals.size() < frames) {
        pacer.WaitForNextFrame();
        const double woke = probe::NowMs();
        intervals.push_back(woke - last);
        last = woke;
    }
    const std::string name = std::string("pacing_floor.") + argv[1];
    probe::PrintPacing(name, intervals);
    return 0;
}
