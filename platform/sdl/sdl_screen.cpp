// The back buffer: a 640 x 480 surface that keeps its picture across flips.
// ClearBackBuffer's clear waits for the next drawing (see BeforeDrawing);
// FlipBackBuffer presents the back buffer, scaled to the window
// (sdl_present.cpp), and then waits for the pacer.
#include "platform/platform.h"
#include "platform/sdl/sdl_pacer.h"
#include "platform/sdl/sdl_state.h"

#include <algorithm>

namespace sdl {
namespace {

// Holds FlipBackBuffer to 60 frames a second.
FramePacer pacer(60);

void FillBlack(SDL_Surface* surface) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
}

}  // namespace

void ResetPacer() {
    pacer.Reset();
}

SDL_Rect ShownArea(int windowWidth, int windowHeight) {
    // Whichever side limits, the other is rounded to the nearest pixel of
    // the 4:3 shape and never beyond the window.
    int width = windowWidth;
    int height = windowHeight;
    if (static_cast<long long>(windowWidth) * ScreenHeight > static_cast<long long>(windowHeight) * ScreenWidth) {
        width = std::min(windowWidth, static_cast<int>((2LL * windowHeight * ScreenWidth + ScreenHeight) /
                                                       (2LL * ScreenHeight)));
    } else {
        height = std::min(windowHeight, static_cast<int>((2LL * windowWidth * ScreenHeight + ScreenWidth) /
                                                         (2LL * ScreenWidth)));
    }
    width = std::max(1, width);
    height = std::max(1, height);
    return SDL_Rect{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

void RepaintWindow() {
    if (state.started && state.window != nullptr) {
        ShowLastFrame();
    }
}

void BeforeDrawing(const SDL_Rect* opaqueArea) {
    if (!state.clearPending) {
        return;
    }
    state.clearPending = false;
    if (opaqueArea != nullptr && opaqueArea->x <= 0 && opaqueArea->y <= 0 &&
        opaqueArea->x + opaqueArea->w >= ScreenWidth && opaqueArea->y + opaqueArea->h >= ScreenHeight) {
        return;
    }
    FillBlack(state.backBuffer);
}

}  // namespace sdl

using sdl::state;

int ClearBackBuffer() {
    if (!state.started) {
        return -1;
    }
    sdl::WaitWhileInactive();
    state.clearPending = true;
    return 0;
}

int FlipBackBuffer() {
    if (!state.started) {
        return -1;
    }
    sdl::WaitWhileInactive();
    sdl::BeforeDrawing(nullptr);
#ifdef NIKU_SLOW_PRESENT_MS
    SDL_Delay(NIKU_SLOW_PRESENT_MS);  // a deliberately slowed build (see CMakeLists.txt)
#endif
    sdl::PresentBackBuffer();
    if (state.flipObserver != nullptr) {
        state.flipObserver();
    }
    // A frame is shown as soon as it is drawn, and the wait comes after it:
    // the game's next key read falls at the start of the next frame, so a
    // press waits for the frame that answers it no longer than it must.
    if (state.paced) {
        sdl::pacer.WaitForNextFrame();
    }
    return 0;
}
