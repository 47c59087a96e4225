// How frames reach the window (present.cpp): the presenting path, the back
// buffer and the last presented frame. Used by screen.cpp and window.cpp.
#ifndef NIKU_PLATFORM_SDL_DISPLAY_PRESENT_H
#define NIKU_PLATFORM_SDL_DISPLAY_PRESENT_H

#include <SDL.h>

#include <string>

namespace sdl {

// The path NIKU_MATSURI_RENDERER forces (Software or Accelerated), else
// ByMachine where the machine has a graphics device, else Software
// (present_path.cpp).
enum class PathWanted { Software, Accelerated, ByMachine };
PathWanted WantedPresentingPath();
// Chooses the presenting path (accelerated renderer or the window's plain
// framebuffer), before the window exists: returns the flags the window needs.
Uint32 ChoosePresentingPath();
// Starts the path chosen on the new window and makes the back buffer (black);
// false with the reason.
bool StartPresenting(SDL_Window* window, std::string& reason);
// Releases the back buffer and the presenting path.
void EndPresenting();
// Notes a clear of the back buffer, carried out by BackBuffer.
void ClearBackBufferBeforeDrawing();
// Keeps the back buffer as the last presented frame and shows it.
void PresentBackBuffer();
// Shows the last presented frame at the window's current size (nothing
// before presenting has started).
void ShowLastFrame();
// Turns waiting for the display's refresh at each present on or off; true
// when it is now on. Only the accelerated path can, and only where the
// driver waits for the display itself (SDL's imitation of vsync is turned
// off again and counts as none).
bool SetVsync(bool on);

}  // namespace sdl

#endif
