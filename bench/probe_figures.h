// What the latency probe makes of its timings: the percentiles of the times
// from a key press to the picture that answers it, and the pacing of the
// presented frames; printed as "figure <key> <value>" lines for bench/run.py.
#ifndef NIKU_BENCH_PROBE_FIGURES_H
#define NIKU_BENCH_PROBE_FIGURES_H

#include <string>
#include <vector>

namespace probe {

// The duration of one frame at 60 frames a second, in milliseconds.
constexpr double FrameMs = 1000.0 / 60.0;
// An interval between two presented frames longer than this is a visible hitch.
constexpr double HitchMs = 25.0;

// Milliseconds on the monotonic clock.
double NowMs();

// Prints one "figure <key> <value>" line.
void PrintFigure(const std::string& key, double value);

// Prints one "values <key> <value> <value> ..." line: every value, for
// bench/run.py to pool with those of other runs.
void PrintValues(const std::string& key, const std::vector<double>& values);

// Notes `count` frames that arrived together `gap` after the frame before:
// the first at the whole gap, the others at no interval.
void NoteFrames(std::vector<double>& intervals, double gap, int count);

// The value below which `fraction` (0 to 1) of the values lie, by the nearest
// rank (the smallest value at or above that share); 0 for no values.
double Percentile(std::vector<double> values, double fraction);

// Prints <prefix>.presses, .median_ms, .p95_ms, .p99_ms and .max_ms of the
// key-to-screen times (milliseconds), and the times themselves as <prefix>.times.
void PrintLatency(const std::string& prefix, const std::vector<double>& times);

// Prints <prefix>.intervals, .mean_ms, .sd_ms (standard deviation),
// .deviation_p99_ms (99th percentile of |interval - FrameMs|) and .over25
// (intervals longer than HitchMs) of the intervals between presented frames.
void PrintPacing(const std::string& prefix, const std::vector<double>& intervals);

}  // namespace probe

#endif
