// The window itself (window.cpp), as screen.cpp opens and closes it.
#ifndef NIKU_PLATFORM_SDL_DISPLAY_WINDOW_H
#define NIKU_PLATFORM_SDL_DISPLAY_WINDOW_H

#include <SDL.h>

#include <string>

namespace sdl {

// Creates the window, hidden, with the presenting path's flags, where the
// kept settings say or at the first start's size; false with the reason.
bool OpenWindow(Uint32 pathFlags, std::string& reason);
// Shows the window made hidden by OpenWindow.
void ShowGameWindow();
// Writes the window's last plain size and place and its full screen into
// the kept settings and stores them.
void KeepWindowSettings();
// Destroys the window.
void DestroyGameWindow();

}  // namespace sdl

#endif
