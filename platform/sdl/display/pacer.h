// The frame pacer: holds a loop to 60 frames a second on the monotonic clock.
// Called as a frame ends, it returns when the next frame is due. It schedules
// by target time, so it does not drift, and starts a new schedule when it has
// fallen far behind (after a stall or a pause). It sleeps until a little
// before each frame's time and naps through the rest; how early it wakes is
// learnt from how late this machine wakes a sleeper.
#ifndef NIKU_PLATFORM_SDL_DISPLAY_PACER_H
#define NIKU_PLATFORM_SDL_DISPLAY_PACER_H

#include "platform/sdl/display/pacer_clock.h"

#include <cstdint>

namespace sdl {

// The share of its learnt margin, in percent, that a pacer wakes early by:
// NIKU_MATSURI_PACER_EARLY (0 to 100) where the environment sets it, to
// measure what the margin buys, else the pacer's own 100.
int EarlyPercentFromEnvironment();

class FramePacer {
public:
    // Holds `framesPerSecond` on `clock` (the system's monotonic clock unless
    // a test brings its own; it must outlive the pacer), waking early by
    // `earlyPercent` of its margin (100: naps through all of it; 0: sleeps
    // straight to each frame's time).
    explicit FramePacer(int framesPerSecond, PacerClock& clock = MonotonicClock(),
                        int earlyPercent = EarlyPercentFromEnvironment());
    // Waits until the next frame's start: a frame after the first call (or
    // after a new schedule began), on the schedule's 60ths of a second after that.
    void WaitForNextFrame();
    // Forgets the schedule (not the margin): the next wait starts a new one.
    void Reset();
    // How long before a frame's time the pacer now stops its long sleep, in microseconds.
    double WakeMarginMicroseconds() const;

private:
    // Sleeps until a little before `until` (EarlyBy), then naps until `until`.
    void WaitUntil(std::int64_t until);
    // Learns from a sleep that ended `overslept` nanoseconds after its deadline.
    void Learn(std::int64_t overslept);
    // How long before a frame's time the next long sleep ends, in nanoseconds.
    std::int64_t EarlyBy() const;

    PacerClock& clock_;
    std::int64_t framesPerSecond_;   // frames a second to hold
    std::int64_t earlyPercent_;      // the share of margin_ the long sleep ends early by, percent
    bool scheduled_ = false;         // a schedule is running (epoch_ and frameIndex_ hold)
    std::int64_t epoch_ = 0;         // when frame 0 of the current schedule ended, ns
    std::int64_t frameIndex_ = 0;    // the frame the last wait led into: frame n starts at epoch_ + n/60 s
    std::int64_t margin_;            // learnt from the oversleeps, ns: the long sleep ends a share of it early
    int goodRun_ = 0;                // sleeps in a row that the margin covered with room to spare
    std::int64_t runLongest_ = 0;    // the longest oversleep of that run, ns
};

}  // namespace sdl

#endif
