// What the probes measure and print: the clock, the intervals of frames, and
// what the kernel tells of the watched process (CPU time, peak memory) with
// the allocation count bench/alloc_counter.cpp keeps for it; printed as
// "figure <key> <value>" and "values <key> <value>..." lines for bench/run.py.
#ifndef NIKU_BENCH_PROBE_FIGURES_H
#define NIKU_BENCH_PROBE_FIGURES_H

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace probe {

// The duration of one frame at 60 frames a second, in milliseconds.
constexpr double FrameMs = 1000.0 / 60.0;

// Milliseconds on the monotonic clock.
double NowMs();

void PrintFigure(const std::string& key, double value);
void PrintValues(const std::string& key, const std::vector<double>& values);

// Notes `count` frames that arrived together `gap` after the frame before:
// the first at the whole gap, the others at no interval.
void NoteFrames(std::vector<double>& intervals, double gap, int count);

class Process {
public:
    // `countFile`: the file the preloaded counter writes (null or "-": none).
    Process(pid_t pid, const char* countFile);
    // Its CPU time so far, all its threads (/proc/<pid>/stat), in milliseconds.
    double CpuMs() const;
    // Its peak resident memory (VmHWM), in megabytes.
    double PeakMb() const;
    bool CountsAllocations() const { return news_ != nullptr; }
    // operator new calls on its main thread so far (0 without the counter).
    double News() const { return news_ != nullptr ? static_cast<double>(*news_) : 0; }

private:
    pid_t pid_;
    const volatile std::uint64_t* news_ = nullptr;
};

// The process at one moment; `frames`: presented frames seen so far.
struct Moment {
    double at = 0;
    double cpuMs = 0;
    double news = 0;
    double frames = 0;
};
Moment Now(const Process& process, double frames);

// Moments summed: wall and CPU time, allocations and frames between them.
struct Stretch {
    double wallMs = 0;
    double cpuMs = 0;
    double news = 0;
    double frames = 0;
    void Add(const Moment& from, const Moment& to);
};

// Prints <prefix>.percent (of one core), .frames_per_second, .frames, .news.
void PrintStretch(const std::string& prefix, const Stretch& stretch, const Process& process);

}  // namespace probe

#endif
