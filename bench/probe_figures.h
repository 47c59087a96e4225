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

constexpr double FrameMs = 1000.0 / 60.0;  // one frame at 60 frames a second

double NowMs();  // milliseconds on the monotonic clock

void PrintFigure(const std::string& key, double value);
void PrintValues(const std::string& key, const std::vector<double>& values);

// Notes `count` frames that came together `gap` after the last: the gap, then 0s.
void NoteFrames(std::vector<double>& intervals, double gap, int count);

class Process {
public:
    // `countFile`: the file the preloaded counter writes (null or "-": none).
    Process(pid_t pid, const char* countFile);
    // Its CPU time so far, all its threads (/proc/<pid>/stat), in ms.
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

// The process at a moment (`ms`: NowMs; `frames`: presented frames seen so
// far), or summed over stretches (`ms`: their wall time).
struct Usage {
    double ms = 0, cpuMs = 0, news = 0, frames = 0;
    void Add(const Usage& from, const Usage& to);
};
Usage Now(const Process& process, double frames);

// Prints <prefix>.percent (of one core), .frames_per_second, .frames, .news.
void PrintUsage(const std::string& prefix, const Usage& stretch, const Process& process);

}  // namespace probe

#endif
