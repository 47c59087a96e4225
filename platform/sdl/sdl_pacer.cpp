// The frame pacer: 60 frames a second on the high-resolution counter, whatever
// the display's refresh (the window's framebuffer is presented without
// waiting for it, on a 60, 120 or 144 Hz display, under Xvfb or on the
// headless drivers alike). The schedule begins when a first frame ends; frame
// n starts n / 60 s after that: each wait aims at its target time, not at
// "now + 1/60 s", so that small oversleeps do not add up to drift.
#include "platform/sdl/sdl_state.h"

#include <chrono>
#include <thread>

namespace sdl {
namespace {

// Behind schedule by more than this many frames (a stall, a long load, the
// window inactive), the pacer starts a new schedule instead of rushing frames
// out to catch up.
constexpr Uint64 ResyncFrames = 4;

}  // namespace

FramePacer::FramePacer(int framesPerSecond)
    : frequency_(SDL_GetPerformanceFrequency()), framesPerSecond_(framesPerSecond) {}

void FramePacer::Reset() {
    epoch_ = 0;
    frameIndex_ = 0;
}

void FramePacer::WaitForNextFrame() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 fps = static_cast<Uint64>(framesPerSecond_);
    // Target in whole ticks, computed from the epoch each time (no rounding drift).
    auto startOf = [&](Uint64 frame) { return epoch_ + frame * frequency_ / fps; };
    if (epoch_ == 0 || now > startOf(frameIndex_ + 1) + ResyncFrames * frequency_ / fps) {
        // The first frame, or far behind: the frame that ends now starts a new schedule.
        epoch_ = now;
        frameIndex_ = 0;
    }
    ++frameIndex_;
    const Uint64 target = startOf(frameIndex_);
    // Sleep (nanosleep: precise to a fraction of a millisecond) until 0.2 ms
    // before the target, then yield until it.
    const Uint64 margin = frequency_ / 5000;
    for (;;) {
        Uint64 current = SDL_GetPerformanceCounter();
        if (current >= target) {
            break;
        }
        Uint64 remaining = target - current;
        if (remaining > margin) {
            auto nanoseconds = static_cast<long long>((remaining - margin) * 1000000000ull / frequency_);
            std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
        } else {
            std::this_thread::yield();
        }
    }
}

}  // namespace sdl
