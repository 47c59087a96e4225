// The clock the frame pacer keeps its schedule on and sleeps by. The game's
// pacer runs on the system's monotonic clock (pacer_clock.cpp); a test gives
// it a clock of its own, whose time and late wake-ups the test decides.
#ifndef NIKU_PLATFORM_SDL_DISPLAY_PACER_CLOCK_H
#define NIKU_PLATFORM_SDL_DISPLAY_PACER_CLOCK_H

#include <cstdint>

namespace sdl {

class PacerClock {
public:
    virtual ~PacerClock() = default;
    // Nanoseconds on a clock that never goes back (its zero is anywhere).
    virtual std::int64_t Now() = 0;
    // Returns at `time` (on Now's clock) or later, how much later being the
    // system's business; at once when `time` has passed.
    virtual void SleepUntil(std::int64_t time) = 0;
};

// The system's monotonic clock, one for the whole program.
PacerClock& MonotonicClock();

}  // namespace sdl

#endif
