// The frame pacer (pacer.h). It sleeps with SDL_Delay, in whole
// milliseconds, until less than one is left, then in naps (SDL_Delay(0),
// some 50 µs on Linux) up to the frame's time: never early, and a long
// sleep that ends late on a busy or virtual machine is mostly caught by the
// naps. Where a nap is no sleep at all (Windows, whose Sleep(0) returns at
// once: eight naps in a row within 20 µs) the pacer sleeps the last
// millisecond whole instead, at SDL's 1 ms timer resolution.
#include "platform/sdl/display/pacer.h"

#include <algorithm>

namespace sdl {
namespace {

// Behind schedule by more than this many frames, the pacer starts anew.
constexpr Uint64 ResyncFrames = 4;

}  // namespace

void FramePacer::WaitForNextFrame() {
    const Uint64 second = SDL_GetPerformanceFrequency();
    const Uint64 millisecond = second / 1000;
    Uint64 now = SDL_GetPerformanceCounter();
    auto startOf = [&](Uint64 frame) { return epoch_ + frame * second / framesPerSecond_; };
    if (!scheduled_ || now > startOf(frame_ + 1 + ResyncFrames)) {
        scheduled_ = true;
        epoch_ = now;
        frame_ = 0;
    }
    const Uint64 until = startOf(++frame_);
    for (; now < until; now = SDL_GetPerformanceCounter()) {
        const bool nap = shortNaps_ < 8 && until - now < millisecond;
        SDL_Delay(nap ? 0 : static_cast<Uint32>(std::max<Uint64>((until - now) / millisecond, 1)));
        if (nap) {
            shortNaps_ = SDL_GetPerformanceCounter() - now < millisecond / 50 ? shortNaps_ + 1 : 0;
        }
    }
}

}  // namespace sdl
