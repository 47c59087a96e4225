// SDL's video on Windows: the desktop is always there, so there is no
// display server to look for (no DISPLAY): SDL's windows driver is the one
// a person sees, and any other is one a caller asked for by name.
//
// Frames take the software path (display/present.cpp): the game's own
// scaler into the window's plain framebuffer, a GDI bitmap that the desktop
// composes, paced by the frame pacer. The platform knows a graphics device
// only by a DRM render node, which Windows has none of, and it needs none:
// this path starts in a fraction of the time Direct3D takes and presents a
// frame in well under a millisecond at 640 x 480.
// NIKU_MATSURI_RENDERER=accelerated still gives SDL's renderer.
#include "platform/sdl/api/video.h"

#include "platform/sdl/api/teardown.h"

#include <SDL.h>

namespace sdl {

bool StartVideo(std::string& reason) {
    // The window's framebuffer as a plain bitmap: without this SDL would
    // put a Direct3D renderer behind it.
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
