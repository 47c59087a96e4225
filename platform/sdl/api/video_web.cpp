// SDL's video in a browser: the page's canvas is the window. There is no
// display server to look for (no DISPLAY): the canvas is always there, and
// a page that shows the game is a display a person sees.
//
// The presenting path is chosen as on the desktop, by the device WebGL
// draws on (display/present_device_web.cpp); NIKU_MATSURI_RENDERER, when
// the page sets it, still decides.
#include "platform/sdl/api/video.h"

#include "platform/sdl/api/teardown.h"

#include <SDL.h>

namespace sdl {

bool StartVideo(std::string& reason) {
    // The keys are read from the whole page (SDL's default), so that the
    // game plays whatever on the page has the focus; the page itself takes
    // F11, Alt+Enter and the first key (see packaging/web/).
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        reason = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    OnTeardown(SDL_Quit);
    return true;
}

}  // namespace sdl
