// How frames reach the window (present.cpp) and which way (present_path.cpp):
// the presenting path, the back buffer and the last presented frame. Used by
// screen.cpp and window.cpp.
#ifndef NIKU_PLATFORM_SDL_DISPLAY_PRESENT_H
#define NIKU_PLATFORM_SDL_DISPLAY_PRESENT_H

#include <SDL.h>

#include <string>

namespace sdl {

// ---- present_path.cpp: which path, asked of the device ----------------------

// The path NIKU_MATSURI_RENDERER forces (Software or Accelerated), else
// ByMachine: the one the device calls for (present_path.cpp); unless
// `quiet`, a value that names neither is reported.
enum class PathWanted { Software, Accelerated, ByMachine };
PathWanted WantedPresentingPath(bool quiet = false);
// Before the window exists: false when the path wanted is already known to
// be the software one (forced, or the device asked then is a software one).
bool RendererWorthTrying(PathWanted wanted);
// The flags the window needs for SDL's renderer (SDL_WINDOW_OPENGL for
// OpenGL's, else SDL would make the window again).
Uint32 RendererWindowFlags();
// Whether to keep the accelerated renderer made for `wanted` (null: SDL
// could not make one): not when its device is a software one, unless forced.
bool KeepRenderer(PathWanted wanted, SDL_Renderer* renderer);
// The path taken and why, for the verbose start-up line ("software path:
// OpenGL is llvmpipe ...").
const std::string& PresentingChoice();

// ---- present.cpp -------------------------------------------------------------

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
