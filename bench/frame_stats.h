// What a benchmark measures of a run of frames: wall time, this thread's CPU
// time and its heap allocations, from one presented frame to the next; and
// the one way figures are printed for bench/run.py to read.
#ifndef NIKU_BENCH_FRAME_STATS_H
#define NIKU_BENCH_FRAME_STATS_H

#include <cstdint>
#include <string>

namespace bench {

// A reading taken at a moment.
struct Sample {
    double wallMicros = 0;
    double cpuMicros = 0;  // this thread's CPU time
    std::uint64_t news = 0;
    std::uint64_t mallocs = 0;
};
Sample TakeSample();

// The sums and worst cases of a run of frames.
struct FrameStats {
    int frames = 0;
    double wallMicros = 0;
    double cpuMicros = 0;
    std::uint64_t mallocs = 0;
    std::uint64_t newsMax = 0;      // most operator new calls in one frame
    std::uint64_t mallocsMax = 0;   // most malloc calls in one frame

    // Adds the frame that ran from `from` to `to`.
    void Add(const Sample& from, const Sample& to);
};

// Prints "figure <key> <value>" on standard output.
void PrintFigure(const std::string& key, double value);
void PrintFigure(const std::string& key, const std::string& value);
// Prints the figures of a run of frames under "<prefix>.": frames, wall_us,
// cpu_us (means per frame), news_max, mallocs_max, mallocs_mean.
void PrintFrameStats(const std::string& prefix, const FrameStats& stats);

}  // namespace bench

#endif
