// The back buffer: a 640 x 480 render-target texture that keeps its picture
// across flips. FlipBackBuffer waits for the pacer, copies it to the window
// and presents.
#include "platform/platform.h"
#include "platform/sdl/sdl_state.h"

namespace sdl {
namespace {

// Holds FlipBackBuffer to 60 frames a second.
FramePacer pacer(60);

}  // namespace

void ResetPacer() {
    pacer.Reset();
}

}  // namespace sdl

using sdl::state;

int ClearBackBuffer() {
    if (!state.started) {
        return -1;
    }
    sdl::WaitWhileInactive();
    SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
    SDL_RenderClear(state.renderer);
    return 0;
}

int FlipBackBuffer() {
    if (!state.started) {
        return -1;
    }
    sdl::WaitWhileInactive();
    if (state.paced) {
        sdl::pacer.WaitForNextFrame();
    }
    SDL_SetRenderTarget(state.renderer, nullptr);
    SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
    SDL_RenderClear(state.renderer);
    SDL_RenderCopy(state.renderer, state.backBuffer, nullptr, nullptr);
    SDL_RenderPresent(state.renderer);
    SDL_SetRenderTarget(state.renderer, state.backBuffer);
    if (state.flipObserver != nullptr) {
        state.flipObserver();
    }
    return 0;
}
