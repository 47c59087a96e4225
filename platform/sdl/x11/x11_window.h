// Inside x11/ only: the game's window as Xlib knows it, when SDL shows it
// through its x11 driver.
#ifndef NIKU_PLATFORM_SDL_X11_X11_WINDOW_H
#define NIKU_PLATFORM_SDL_X11_X11_WINDOW_H

#include <SDL_syswm.h>

namespace sdl {

// The window's X connection (SDL's own) and X window.
struct X11Window {
    ::Display* display = nullptr;
    ::Window window = 0;
};

// True, with `x11` set, when the window is on SDL's x11 driver; false for
// no window or one on another video driver.
inline bool X11WindowOf(SDL_Window* window, X11Window& x11) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    x11 = X11Window{info.info.x11.display, info.info.x11.window};
    return true;
}

}  // namespace sdl

#endif
