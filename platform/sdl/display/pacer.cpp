// The frame pacer: 60 frames a second on the high-resolution counter, whatever
// the display's refresh (the window's framebuffer is presented without
// waiting for it, on a 60, 120 or 144 Hz display, under Xvfb or on the
// headless drivers alike). The schedule begins when a first frame ends; frame
// n starts n / 60 s after that: each wait aims at its target time, not at
// "now + 1/60 s", so that small oversleeps do not add up to drift.
//
// A sleeping program wakes when the system gets round to it: within a few
// microseconds on most desktops, but a millisecond or more late now and then
// on a busy or virtual machine, and a frame shown that late is a visible
// stutter. So the pacer sleeps only until a margin before the frame's time
// and waits out the rest awake (yielding the processor to anything else that
// wants it). The margin follows the machine: twice the longest oversleep of
// the last ten seconds, plus a quarter of a millisecond, at most 2.5 ms. On a
// machine that wakes its programs late now and then (a virtual one, say), the
// margin stays near its top, which also keeps the processor from dozing off
// just before the frame is drawn and shown; on one that wakes them on time it
// costs a few per cent of a core.
#include "platform/sdl/display/pacer.h"

#include <SDL_timer.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace sdl {
namespace {

// Behind schedule by more than this many frames (a stall, a long load, the
// window inactive), the pacer starts a new schedule instead of rushing frames
// out to catch up.
constexpr Uint64 ResyncFrames = 4;

// The margin's bounds and what it keeps above twice the longest recent
// oversleep, in microseconds.
constexpr Uint64 LeastMarginUs = 250;
constexpr Uint64 MostMarginUs = 2500;
constexpr Uint64 SpareMarginUs = 250;

}  // namespace

FramePacer::FramePacer(int framesPerSecond)
    : frequency_(SDL_GetPerformanceFrequency()), framesPerSecond_(framesPerSecond) {}

void FramePacer::Reset() {
    epoch_ = 0;
    frameIndex_ = 0;
}

double FramePacer::WakeMarginMicroseconds() const {
    return static_cast<double>(Margin()) * 1e6 / static_cast<double>(frequency_);
}

Uint64 FramePacer::Margin() const {
    auto ticks = [&](Uint64 microseconds) { return frequency_ * microseconds / 1000000; };
    const Uint64 longest = *std::max_element(overslept_.begin(), overslept_.end());
    return std::clamp(2 * longest + ticks(SpareMarginUs), ticks(LeastMarginUs), ticks(MostMarginUs));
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
    WaitUntil(startOf(frameIndex_));
}

void FramePacer::WaitUntil(Uint64 until) {
    Uint64 current = SDL_GetPerformanceCounter();
    const Uint64 margin = Margin();
    if (until > current + margin) {
        const Uint64 wakeAt = until - margin;
        std::this_thread::sleep_for(
            std::chrono::nanoseconds(static_cast<long long>((wakeAt - current) * 1000000000ull / frequency_)));
        current = SDL_GetPerformanceCounter();
        overslept_[nextSleep_] = current > wakeAt ? current - wakeAt : 0;
        nextSleep_ = (nextSleep_ + 1) % overslept_.size();
    }
    while (current < until) {
        std::this_thread::yield();
        current = SDL_GetPerformanceCounter();
    }
}

}  // namespace sdl
