// SDL's video in a browser: the page's canvas is the window. There is no
// display server to look for (no DISPLAY): the canvas is always there, and
// a page that shows the game is a display a person sees.
#include "platform/sdl/api/video.h"

#include "platform/sdl/api/teardown.h"

#include <SDL.h>

#include <cstdlib>

namespace sdl {

bool StartVideo(std::string& reason) {
    // Every frame reaches the canvas through WebGL, which the browser gives
    // the page on any machine (on the graphics device, or in software where
    // it has none): the accelerated path, unless the page asked otherwise.
    // Without WebGL the path falls back to drawing in software.
    setenv("NIKU_MATSURI_RENDERER", "accelerated", 0);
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
