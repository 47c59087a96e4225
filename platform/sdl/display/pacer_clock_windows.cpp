// The pacer's clock on Windows: the performance counter for the time, and
// for the sleeps a waitable timer of high resolution
// (CREATE_WAITABLE_TIMER_HIGH_RESOLUTION), which ends within a fraction of
// a millisecond of its time. Sleep() and ordinary timers keep to the
// system's timer tick, 15.6 ms unless some program asks for finer: a frame
// is 16.7 ms.
//
// Windows before 10 (version 1803) has no such timers. There the clock asks
// for the finest tick, 1 ms, with timeBeginPeriod(1) for as long as the
// game runs (given back as the program ends), and sleeps on an ordinary
// waitable timer; the pacer's margin, learnt from how late each sleep ends,
// covers the rest.
#include "platform/sdl/display/pacer_clock.h"

#include <windows.h>
#include <timeapi.h>

namespace sdl {
namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

constexpr std::int64_t NanosecondsPerSecond = 1000000000;
// A waitable timer's unit: 100 ns.
constexpr std::int64_t NanosecondsPerTick = 100;

class WindowsClock final : public PacerClock {
public:
    WindowsClock() {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        frequency_ = frequency.QuadPart;
        timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        if (timer_ == nullptr) {
            finerTick_ = timeBeginPeriod(1) == TIMERR_NOERROR;
            timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        }
    }

    ~WindowsClock() override {
        if (timer_ != nullptr) {
            CloseHandle(timer_);
        }
        if (finerTick_) {
            timeEndPeriod(1);
        }
    }

    WindowsClock(const WindowsClock&) = delete;
    WindowsClock& operator=(const WindowsClock&) = delete;

    std::int64_t Now() override {
        LARGE_INTEGER counter{};
        QueryPerformanceCounter(&counter);
        // Whole seconds and the rest apart, so that nothing overflows.
        const std::int64_t ticks = counter.QuadPart;
        return ticks / frequency_ * NanosecondsPerSecond + ticks % frequency_ * NanosecondsPerSecond / frequency_;
    }

    void SleepUntil(std::int64_t time) override {
        // The timer runs on its own clock: a wait that ends a hair before
        // the counter reaches the time is waited again for the rest.
        for (std::int64_t left = time - Now(); left > 0; left = time - Now()) {
            if (timer_ == nullptr) {
                Sleep(static_cast<DWORD>((left + 999999) / 1000000));
                continue;
            }
            LARGE_INTEGER due{};
            // Negative: relative to now, in 100 ns units, rounded up.
            due.QuadPart = -((left + NanosecondsPerTick - 1) / NanosecondsPerTick);
            if (!SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
                Sleep(static_cast<DWORD>((left + 999999) / 1000000));
                continue;
            }
            WaitForSingleObject(timer_, INFINITE);
        }
    }

private:
    std::int64_t frequency_ = 1;  // performance counter ticks a second
    HANDLE timer_ = nullptr;      // the waitable timer slept on (null: Sleep alone)
    bool finerTick_ = false;      // timeBeginPeriod(1) is in force, to be given back
};

}  // namespace

PacerClock& MonotonicClock() {
    static WindowsClock clock;
    return clock;
}

}  // namespace sdl
