/*
 * Turns lists of measured times into the text lines a benchmark prints on stdout. Callers take
 * times from one monotonic clock and collect them in vectors. The summary printers then reduce a
 * vector to single figures, one line each, flushed at once so that a reader on a pipe sees it
 * without delay.
 */
#include "bench/probe_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace probe {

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

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Frames that arrive together share one gap: a gap of 33 with count 2 adds 33 and 0, so the sum
// stays the elapsed time. The count must be at least 1, since count - 1 becomes an unsigned size.
void NoteFrames(std::vector<double>& intervals, double gap, int count) {
    intervals.push_back(gap);
    intervals.insert(intervals.end(), static_cast<size_t>(count - 1), 0.0);
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // Nearest rank, without interpolation: 0.5 of five values gives ceil(2.5) = 3, the third
    // smallest. The clamp keeps fraction 0 at the first value.
    auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

void PrintLatency(const std::string& prefix, const std::vector<double>& times) {
    PrintFigure(prefix + ".presses", static_cast<double>(times.size()));
    PrintFigure(prefix + ".median_ms", Percentile(times, 0.5));
    PrintFigure(prefix + ".p95_ms", Percentile(times, 0.95));
    PrintFigure(prefix + ".p99_ms", Percentile(times, 0.99));
    PrintFigure(prefix + ".max_ms", Percentile(times, 1.0));
    PrintValues(prefix + ".times", times);
}

void PrintPacing(const std::string& prefix, const std::vector<double>& intervals) {
    const double count = static_cast<double>(intervals.size());
    double sum = 0;
    for (double interval : intervals) {
        sum += interval;
    }
    const double mean = intervals.empty() ? 0 : sum / count;
    double squares = 0;
    std::vector<double> deviations;
    int over = 0;
    for (double interval : intervals) {
        squares += (interval - mean) * (interval - mean);
        // Measured from the nominal frame time, not the mean, so a steady but wrong rate still
        // shows.
        deviations.push_back(std::fabs(interval - FrameMs));
        over += interval > HitchMs ? 1 : 0;
    }
    PrintFigure(prefix + ".intervals", count);
    PrintFigure(prefix + ".mean_ms", mean);
    PrintFigure(prefix + ".sd_ms", intervals.size() > 1 ? std::sqrt(squares / (count - 1)) : 0);
    PrintFigure(prefix + ".deviation_p99_ms", Percentile(deviations, 0.99));
    PrintFigure(prefix + ".over25", over);
}

}  // namespace probe
