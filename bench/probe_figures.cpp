/*
 * Samples another process from outside and prints the results as text lines. Now joins the clock,
 * the process's CPU time, its allocation count and the caller's frame count into one snapshot.
 * Usage::Add sums the differences between two snapshots, so it needs the earlier one first, and
 * PrintUsage divides those sums into rates.
 */
#include "bench/probe_figures.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace probe {

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void PrintFigure(const std::string& key, double value) {
    std::printf("figure %s %.6g\n", key.c_str(), value);
    std::fflush(stdout);
}

void PrintValues(const std::string& key, const std::vector<double>& values) {
    std::printf("values %s", key.c_str());
    for (double value : values) {
        std::printf(" %.6g", value);
    }
    std::printf("\n");
    std::fflush(stdout);
}

// Keeps one entry per frame while the sum stays the elapsed time: gap 33 with count 2 appends 33,
// 0. The count must be at least 1, because count - 1 becomes an unsigned size.
void NoteFrames(std::vector<double>& intervals, double gap, int count) {
    intervals.push_back(gap);
    intervals.insert(intervals.end(), static_cast<size_t>(count - 1), 0.0);
}

Process::Process(pid_t pid, const char* countFile) : pid_(pid) {
    const int file = countFile != nullptr && std::strcmp(countFile, "-") != 0 ? open(countFile, O_RDONLY) : -1;
    // The mapping outlives the closed descriptor, and MAP_SHARED lets later writes to the file
    // show through. A file that cannot be opened or mapped leaves news_ null without an error.
    void* shared = file >= 0 ? mmap(nullptr, 8, PROT_READ, MAP_SHARED, file, 0) : MAP_FAILED;
    if (file >= 0) {
        close(file);
    }
    news_ = shared != MAP_FAILED ? static_cast<const volatile std::uint64_t*>(shared) : nullptr;
}

double Process::CpuMs() const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    // The name may itself contain spaces and ')', so the last ')' marks its end.
    if (!std::getline(file, line) || line.rfind(')') == std::string::npos) {
        throw std::runtime_error("cannot read /proc/" + std::to_string(pid_) + "/stat (has it ended?)");
    }
    // After the name in parentheses: state (field 3) ... utime (14), stime (15).
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string field;
    long long ticks = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        ticks += number >= 14 ? std::stoll(field) : 0;
    }
    return static_cast<double>(ticks) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Process::PeakMb() const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    double kilobytes = 0;
    // Without a VmHWM line the loop runs to the end of the file and the result is 0.
    while (file >> key && key != "VmHWM:") {
        file.ignore(1 << 12, '\n');
    }
    file >> kilobytes;
    return kilobytes / 1024.0;
}

Usage Now(const Process& process, double frames) {
    return Usage{NowMs(), process.CpuMs(), process.News(), frames};
}

void Usage::Add(const Usage& from, const Usage& to) {
    ms += to.ms - from.ms;
    cpuMs += to.cpuMs - from.cpuMs;
    news += to.news - from.news;
    frames += to.frames - from.frames;
}

void PrintUsage(const std::string& prefix, const Usage& stretch, const Process& process) {
    // 500 ms of CPU time in 2000 ms gives 25; several busy threads can exceed 100.
    PrintFigure(prefix + ".percent", 100 * stretch.cpuMs / stretch.ms);
    PrintFigure(prefix + ".frames_per_second", stretch.frames * 1e3 / stretch.ms);
    PrintFigure(prefix + ".frames", stretch.frames);
    if (process.CountsAllocations()) {
        PrintFigure(prefix + ".news", stretch.news);
    }
}

}  // namespace probe
