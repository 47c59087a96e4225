// The frame pacer: holds a loop to 60 frames a second on the performance
// counter. Called as a frame ends, it returns when the next frame is due. It
// schedules by target time, so it does not drift, and starts a new schedule
// when it has fallen far behind (after a stall or a pause).
#ifndef NIKU_PLATFORM_SDL_DISPLAY_PACER_H
#define NIKU_PLATFORM_SDL_DISPLAY_PACER_H

#include <SDL_stdinc.h>

#include <array>
#include <cstddef>

namespace sdl {

class FramePacer {
public:
    explicit FramePacer(int framesPerSecond);
    // Waits until the next frame's start: a frame after the first call (or
    // after a new schedule began), on the schedule's 60ths of a second after that.
    void WaitForNextFrame();
    // Forgets the schedule: the next wait starts a new one.
    void Reset();
    // How long before a frame's time the pacer now stops sleeping, in microseconds.
    double WakeMarginMicroseconds() const;

private:
    // Sleeps until `until`, then waits out the rest awake.
    void WaitUntil(Uint64 until);
    // How many ticks before a frame's time the next sleep ends: twice the
    // longest recent oversleep and a spare, within bounds.
    Uint64 Margin() const;

    // Sleeps remembered to choose the margin: ten seconds of frames.
    static constexpr std::size_t RememberedSleeps = 600;

    Uint64 frequency_;      // performance counter ticks a second
    int framesPerSecond_;   // frames a second to hold
    Uint64 epoch_ = 0;      // counter value when frame 0 of the current schedule ended (0: none)
    Uint64 frameIndex_ = 0; // the frame the last wait led into: frame n starts at epoch_ + n/60 s
    std::array<Uint64, RememberedSleeps> overslept_{};  // how late each recent sleep ended, ticks
    std::size_t nextSleep_ = 0;  // where in overslept_ the next sleep is noted
};

}  // namespace sdl

#endif
