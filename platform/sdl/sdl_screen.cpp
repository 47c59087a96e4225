// The back buffer: a 640 x 480 surface that keeps its picture across flips.
// ClearBackBuffer's clear waits for the next drawing (see BeforeDrawing);
// FlipBackBuffer copies the back buffer to the window's framebuffer (keeping
// a copy for RepaintWindow), presents it and then waits for the pacer.
#include "platform/platform.h"
#include "platform/sdl/sdl_state.h"

#include <algorithm>

namespace sdl {
namespace {

// Holds FlipBackBuffer to 60 frames a second.
FramePacer pacer(60);

void FillBlack(SDL_Surface* surface) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
}

// Copies a 640 x 480 frame to the window: as it is when the window has its
// size, else scaled to the largest rectangle of the same shape that fits,
// centred on black.
void CopyToWindow(SDL_Surface* frame, SDL_Surface* window) {
    if (window->w == ScreenWidth && window->h == ScreenHeight) {
        if (CanCopyPlainly(frame, window)) {
            CopyPixels(frame, window, 0, 0);
        } else {
            SDL_BlitSurface(frame, nullptr, window, nullptr);
        }
        return;
    }
    FillBlack(window);
    SDL_Rect shown = ShownArea(window->w, window->h);
    SDL_BlitScaled(frame, nullptr, window, &shown);
}

// The copy of the last presented frame, made black (nothing presented yet)
// when first asked for; null when it cannot be made.
SDL_Surface* ShownFrame() {
    if (state.shownFrame == nullptr) {
        state.shownFrame = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32,
                                                          state.backBuffer->format->format);
        if (state.shownFrame != nullptr) {
            SDL_SetSurfaceBlendMode(state.shownFrame, SDL_BLENDMODE_NONE);
            FillBlack(state.shownFrame);
        }
    }
    return state.shownFrame;
}

}  // namespace

void ResetPacer() {
    pacer.Reset();
}

void RepaintWindow() {
    if (!state.started) {
        return;
    }
    SDL_Surface* frame = ShownFrame();
    SDL_Surface* window = SDL_GetWindowSurface(state.window);
    if (frame != nullptr && window != nullptr) {
        CopyToWindow(frame, window);
        SDL_UpdateWindowSurface(state.window);
    }
}

SDL_Rect ShownArea(int windowWidth, int windowHeight) {
    const double scale = std::min(static_cast<double>(windowWidth) / ScreenWidth,
                                  static_cast<double>(windowHeight) / ScreenHeight);
    const int width = std::max(1, static_cast<int>(ScreenWidth * scale));
    const int height = std::max(1, static_cast<int>(ScreenHeight * scale));
    return SDL_Rect{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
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
    SDL_Surface* frame = state.backBuffer;
    if (SDL_Surface* shown = sdl::ShownFrame()) {
        sdl::CopyPixels(state.backBuffer, shown, 0, 0);
        frame = shown;
    }
#ifdef NIKU_SLOW_PRESENT_MS
    SDL_Delay(NIKU_SLOW_PRESENT_MS);  // a deliberately slowed build (see CMakeLists.txt)
#endif
    // The window's framebuffer is made again after the window changed size.
    if (SDL_Surface* window = SDL_GetWindowSurface(state.window)) {
        sdl::CopyToWindow(frame, window);
        SDL_UpdateWindowSurface(state.window);
    }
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
