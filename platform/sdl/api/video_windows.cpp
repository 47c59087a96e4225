// SDL's video on Windows: the desktop is always there, so there is no
// display server to look for (no DISPLAY): SDL's windows driver is the one
// a person sees, and any other is one a caller asked for by name.
//
// Frames take SDL's Direct3D renderer where the adapter is a graphics
// device, else the software path: the game's own scaler into the window's
// plain framebuffer, a GDI bitmap that the desktop composes
// (display/present_path.cpp). NIKU_MATSURI_RENDERER forces either.
#include "platform/sdl/api/video.h"

#include "platform/sdl/api/teardown.h"

#include <SDL.h>

namespace sdl {

bool StartVideo(std::string& reason) {
    // The software path's framebuffer as a plain bitmap: without this SDL
    // would put a Direct3D renderer behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        reason = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    OnTeardown(SDL_Quit);
    return true;
}

}  // namespace sdl
