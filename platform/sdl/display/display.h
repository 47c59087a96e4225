// The display: the window at any size, full screen, the 640 x 480 back
// buffer the game draws in, how frames reach the window, and the pace of
// 60 frames a second. Calls nothing above it; below it the kept settings
// (files/) and the X11 extras (x11/).
//
// Inside, calls run one way: screen.cpp (the back buffer's clear and flip)
// over window.cpp (the window, its place and full screen) over present.cpp
// (the presenting paths, chosen by present_path.cpp) over shown_area.cpp and
// scale.cpp; pacer.cpp (on SDL's counter and SDL_Delay), pacing_choice.cpp
// and refresh.h (a browser's animation frames, nothing on the desktop) serve
// screen.cpp.
//
// State, one object a file:
//   screen.cpp    the pacing chosen (and whether it follows a refresh), the
//                 pacer and the measurement hooks
//   window.cpp    the window, its mode at start and its plain size and place
//   present.cpp   the presenting path, the back buffer, the last frame
//   present_path.cpp  the path taken and why (for the verbose line)
#ifndef NIKU_PLATFORM_SDL_DISPLAY_DISPLAY_H
#define NIKU_PLATFORM_SDL_DISPLAY_DISPLAY_H

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sdl {

// Size of the drawing area (the back buffer) and of the window's smallest
// whole-multiple client area.
constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// ---- screen.cpp -----------------------------------------------------------

// Opens the window where the settings say (or at the first start's size),
// starts presenting and shows it, black; false with the reason.
bool OpenDisplay(std::string& reason);
// Keeps the window's size, place and full screen in the settings, ends
// presenting and destroys the window.
void CloseDisplay();
// Makes the back buffer black (carried out by the next draw, or left out
// when that draw covers every pixel: BackBuffer).
void ClearFrame();
// Presents the back buffer, then waits for the next frame's time (when paced).
void FlipFrame();
// Shows the last presented frame again at the window's current size: no
// pacing, the back buffer untouched (it may hold half a frame).
void RepaintWindow();
// Releases the pacer's schedule (after a long wait the game should not rush).
void ResetPacer();
// Measurement hooks: FlipFrame's pacing on or off; a function it calls after
// presenting each frame, before its wait (nullptr: none).
void SetPaced(bool paced);
void SetFlipObserver(void (*observer)());
// True when the display's vsync holds the frames to 60 a second, false when
// the pacer does (chosen as the window opens: pacing_choice.h).
bool DisplayPaces();
// Test hook: the display's refresh rate in hertz that the next OpenDisplay
// takes the display to have (negative: the display's own).
void SetDisplayHzForTests(double hz);

// ---- window.cpp -----------------------------------------------------------

// True when SDL's video driver draws nowhere a person can see (dummy,
// offscreen, evdev): nothing ever gives its windows the focus.
bool DriverShowsNothing();
// Records the mode the window starts in (ChangeWindowMode): windowed, or
// full screen whatever the settings say.
void SetStartWindowed(bool windowed);
// The game's window (null when none is open).
SDL_Window* GameWindow();
// True while the window is full screen (by F11, Alt+Enter or the window manager).
bool WindowFullScreenNow();
// Enters or leaves desktop full screen (F11, Alt+Enter).
void ToggleFullScreen();
// Follows the window's size and place; refits the picture to a new size.
void NoteWindowGeometry(const SDL_WindowEvent& event);

// ---- present.cpp ----------------------------------------------------------

// The 640 x 480 surface the game draws in or reads (null when none is
// open), a clear still pending carried out first, unless the draw to come
// covers every pixel of it (`covers`), which makes the clear needless.
SDL_Surface* BackBuffer(bool covers = false);
// True on the accelerated path.
bool PresentsAccelerated();
// True while each present waits for the display's refresh.
bool VsyncOn();
// The window's whole picture as it is now composed, 0xAARRGGBB (tests).
bool ReadWindowPicture(int& width, int& height, std::vector<std::uint32_t>& pixels);

// ---- shown_area.cpp -------------------------------------------------------

// Where the back buffer shows in a window of the given size in pixels: all
// of it at 640 x 480, else the largest rectangle of its shape, centred.
SDL_Rect ShownArea(int windowWidth, int windowHeight);

}  // namespace sdl

#endif
