// What only the X server can tell or do, for the game's window under SDL's
// x11 driver. These files alone use Xlib, built only where X11 is (the CMake
// option NIKU_X11); without it, without_x11.cpp stands in. Every function is
// safe on any video driver: on one that is not X11 it does nothing and
// answers no. Calls nothing else of the backend. No state.
#ifndef NIKU_PLATFORM_SDL_X11_X11_H
#define NIKU_PLATFORM_SDL_X11_X11_H

#include <SDL_video.h>

namespace sdl {

// Sends the window a press of each key already held (under X11, SDL learns
// of a key pressed before the window had the focus only at its first
// auto-repeat, half a second later), and the release of any let go
// meanwhile. The events reach SDL's queue; the caller handles them. Does
// nothing unless the window has the keyboard focus.
void SendKeysHeldAtStart(SDL_Window* window);

// True when the window manager shows the window full screen by its own
// command, which SDL does not follow (its flags stay those of a plain
// window).
bool WindowManagerMadeFullScreen(SDL_Window* window);

// True when the window is on X11 and no window manager runs there (none has
// set _NET_SUPPORTING_WM_CHECK on the root window): nobody then carries out
// SDL's requests for full screen, and the window must be sized to the
// screen by the game itself.
bool NoWindowManager(SDL_Window* window);

}  // namespace sdl

#endif
