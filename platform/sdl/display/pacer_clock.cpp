// The pacer's clock on a POSIX system: CLOCK_MONOTONIC, read and slept on
// with an absolute deadline (clock_nanosleep with TIMER_ABSTIME), so that a
// sleep interrupted and resumed, or started a little late, still ends at the
// same moment and nothing is lost to rounding a relative time.
//
// This file is the only part of the pacer that speaks to the operating
// system. A Windows build supplies its own in its place: QueryPerformanceCounter
// for Now, and for SleepUntil a high-resolution waitable timer
// (CreateWaitableTimerExW with CREATE_WAITABLE_TIMER_HIGH_RESOLUTION) set to
// the deadline and waited on, since Sleep() there keeps to the system's
// coarse timer tick.
#include "platform/sdl/display/pacer_clock.h"

#include <cerrno>
#include <ctime>

namespace sdl {
namespace {

constexpr std::int64_t NanosecondsPerSecond = 1000000000;

class PosixMonotonicClock final : public PacerClock {
public:
    std::int64_t Now() override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<std::int64_t>(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
    }

    void SleepUntil(std::int64_t time) override {
        timespec deadline{};
        deadline.tv_sec = static_cast<time_t>(time / NanosecondsPerSecond);
        deadline.tv_nsec = static_cast<long>(time % NanosecondsPerSecond);
        // A signal handled meanwhile ends the sleep early: sleep again to the
        // same deadline.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
        }
    }
};

}  // namespace

PacerClock& MonotonicClock() {
    static PosixMonotonicClock clock;
    return clock;
}

}  // namespace sdl
