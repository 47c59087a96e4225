// The frame pacer: 60 frames a second on the monotonic clock, whatever the
// display's refresh, when the display does not pace the game itself (see
// pacing_choice.cpp). The schedule begins when a first frame ends; frame n
// starts n / 60 s after that: each wait aims at its target time, not at
// "now + 1/60 s", so that small oversleeps do not add up to drift.
//
// A sleeping program wakes when the system gets round to it: within tens of
// microseconds on most desktops, but a millisecond or more late now and then
// on a busy or virtual machine (whose idle processor is itself put to sleep),
// and a frame shown that late is a visible stutter. So the pacer ends its
// long sleep early and spends the rest in short naps, which keep the
// processor from dozing off deeply while costing little, unlike waiting
// awake (which took 15 % of a core). How early follows what this machine has
// shown it needs: the pacer learns a margin (a sleep that ends later than
// the margin covers raises it at once to twice that oversleep and a spare;
// after a run of sleeps it covered with room to spare it falls again, halved
// but not below twice the longest oversleep of the run and a spare) and
// wakes early by all of it. Measured on a virtual machine against waking
// early by half of it and by none, side by side and beside a bare program
// with the same pacer: all of it held the frames' spread to the bare
// program's where half did not always, for a fifth of a percent of a core
// more, and none let the late wake-ups through (NIKU_MATSURI_PACER_EARLY in
// the environment measures them again: bench/tradeoff_rows.py).
#include "platform/sdl/display/pacer.h"

#include <algorithm>
#include <cstdlib>

namespace sdl {
namespace {

constexpr std::int64_t Microsecond = 1000;
constexpr std::int64_t Second = 1000000000;

// Behind schedule by more than this many frames (a stall, a long load, the
// window inactive), the pacer starts a new schedule instead of rushing frames
// out to catch up.
constexpr std::int64_t ResyncFrames = 4;

// The margin's bounds and what it keeps above twice an oversleep.
constexpr std::int64_t LeastMargin = 250 * Microsecond;
constexpr std::int64_t MostMargin = 2500 * Microsecond;
constexpr std::int64_t SpareMargin = 250 * Microsecond;
// Sleeps in a row that the margin must cover before it falls: five seconds.
constexpr int GoodRunLength = 300;
// The longest nap in the margin: short enough that the processor does not
// doze off deeply meanwhile.
constexpr std::int64_t Nap = 100 * Microsecond;

// The pacer's own share of the learnt margin it wakes early by.
constexpr int OwnEarlyPercent = 100;

}  // namespace

int EarlyPercentFromEnvironment() {
    const char* value = std::getenv("NIKU_MATSURI_PACER_EARLY");
    if (value == nullptr || *value == '\0') {
        return OwnEarlyPercent;
    }
    char* end = nullptr;
    const long percent = std::strtol(value, &end, 10);
    return *end == '\0' && percent >= 0 && percent <= 100 ? static_cast<int>(percent) : OwnEarlyPercent;
}

FramePacer::FramePacer(int framesPerSecond, PacerClock& clock, int earlyPercent)
    : clock_(clock),
      framesPerSecond_(framesPerSecond),
      earlyPercent_(std::clamp(earlyPercent, 0, 100)),
      margin_(LeastMargin) {}

void FramePacer::Reset() {
    scheduled_ = false;
}

double FramePacer::WakeMarginMicroseconds() const {
    return static_cast<double>(EarlyBy()) / static_cast<double>(Microsecond);
}

std::int64_t FramePacer::EarlyBy() const {
    return margin_ * earlyPercent_ / 100;
}

void FramePacer::WaitForNextFrame() {
    const std::int64_t now = clock_.Now();
    // Each target from the epoch (no rounding drift): whole nanoseconds, rounded down.
    auto startOf = [&](std::int64_t frame) { return epoch_ + frame * Second / framesPerSecond_; };
    if (!scheduled_ || now > startOf(frameIndex_ + 1 + ResyncFrames)) {
        // The first frame, or far behind: the frame that ends now starts a new schedule.
        scheduled_ = true;
        epoch_ = now;
        frameIndex_ = 0;
    }
    ++frameIndex_;
    WaitUntil(startOf(frameIndex_));
}

void FramePacer::WaitUntil(std::int64_t until) {
    std::int64_t now = clock_.Now();
    const std::int64_t early = EarlyBy();
    if (until - now > early) {
        const std::int64_t wakeAt = until - early;
        clock_.SleepUntil(wakeAt);
        now = clock_.Now();
        Learn(now - wakeAt);
    }
    while (now < until) {
        clock_.SleepUntil(std::min(until, now + Nap));
        now = clock_.Now();
    }
}

void FramePacer::Learn(std::int64_t overslept) {
    const std::int64_t needed = 2 * std::max<std::int64_t>(overslept, 0) + SpareMargin;
    if (needed > margin_) {
        margin_ = std::min(needed, MostMargin);
        goodRun_ = 0;
        runLongest_ = 0;
        return;
    }
    runLongest_ = std::max(runLongest_, overslept);
    if (++goodRun_ >= GoodRunLength) {
        margin_ = std::max({margin_ / 2, 2 * runLongest_ + SpareMargin, LeastMargin});
        goodRun_ = 0;
        runLongest_ = 0;
    }
}

}  // namespace sdl
