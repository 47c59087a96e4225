/*
 * Turns pairs of readings into per-frame figures. A caller takes a Sample on each side of a frame,
 * Add folds the difference into running sums and maxima, and PrintFrameStats divides the sums by
 * the frame count and prints a line per figure.
 */
#include "bench/frame_stats.h"

#include "bench/alloc_counter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace bench {

Sample TakeSample() {
    Sample sample;
    sample.wallMicros = std::chrono::duration<double, std::micro>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    // Seconds and nanoseconds joined as microseconds: 2 s and 500000 ns give 2000500.
    sample.cpuMicros = static_cast<double>(cpu.tv_sec) * 1e6 + static_cast<double>(cpu.tv_nsec) / 1e3;
    AllocationCounts counts = ThreadAllocations();
    sample.news = counts.news;
    sample.mallocs = counts.mallocs;
    return sample;
}

// Both samples must come from one thread, `from` first: the counts are unsigned, so a reversed
// pair would wrap to a huge number and stay in the maxima.
void FrameStats::Add(const Sample& from, const Sample& to) {
    ++frames;
    wallMicros += to.wallMicros - from.wallMicros;
    cpuMicros += to.cpuMicros - from.cpuMicros;
    mallocs += to.mallocs - from.mallocs;
    newsMax = std::max(newsMax, to.news - from.news);
    mallocsMax = std::max(mallocsMax, to.mallocs - from.mallocs);
}

void PrintFigure(const std::string& key, double value) {
    std::printf("figure %s %.6g\n", key.c_str(), value);
    std::fflush(stdout);
}

void PrintFigure(const std::string& key, const std::string& value) {
    std::printf("figure %s %s\n", key.c_str(), value.c_str());
    std::fflush(stdout);
}

void PrintFrameStats(const std::string& prefix, const FrameStats& stats) {
    // With no frames the divisor is 1, so the means print as 0 instead of dividing by zero.
    const double frames = stats.frames > 0 ? stats.frames : 1;
    PrintFigure(prefix + ".frames", stats.frames);
    PrintFigure(prefix + ".wall_us", stats.wallMicros / frames);
    PrintFigure(prefix + ".cpu_us", stats.cpuMicros / frames);
    PrintFigure(prefix + ".news_max", static_cast<double>(stats.newsMax));
    PrintFigure(prefix + ".mallocs_max", static_cast<double>(stats.mallocsMax));
    PrintFigure(prefix + ".mallocs_mean", static_cast<double>(stats.mallocs) / frames);
}

}  // namespace bench
