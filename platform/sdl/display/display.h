// The display: the window at any size, full screen, the 640 x 480 back
// buffer the game draws in, how frames reach the window, and the pace of
// 60 frames a second. Calls nothing above it; below it the kept settings
// (files/) and the X11 extras (x11/).
//
// Inside, calls run one way: screen.cpp (the back buffer's clear and flip,
// over redraw.cpp: what a whole-screen picture must copy again) over
// window.cpp (the window, its place and full screen) over present.cpp (the
// presenting paths) over shown_area.cpp, copy.cpp and scale.cpp;
// pacer.cpp (on SDL's counter and SDL_Delay), pacing_choice.cpp and
// refresh.h (a browser's animation frames, nothing on the desktop) serve
// screen.cpp.
//
// State, one object a file:
//   screen.cpp    the pending clear, the pacing chosen (and whether it follows
//                 a refresh), the pacer and the measurement hooks
//   redraw.cpp    the whole-screen picture the back buffer holds, the areas
//                 drawn over it since, and the draws on top, held into the
//                 next frame
//   window.cpp    the window, its mode at start and its plain size and place
//   present.cpp   the presenting path, the back buffer, the last frame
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
// ClearBackBuffer only notes the clear: the next drawing carries it out
// first, unless that drawing copies opaque pixels over the whole back buffer
// (as a background picture does), which makes the clear needless.
void NoteClear();
// A draw calls this with the rectangle it will change, `opaque` when it
// covers all of it with opaque pixels.
void BeforeDrawing(const SDL_Rect& area, bool opaque);
// A draw of `drawing` (pixels no other drawing ever has, nor 0), not all
// opaque, over `area` calls this instead, and draws only `part` of it: all
// of it, or less where the back buffer still shows that drawing there from
// the last frame (redraw.h); false when nothing is to be drawn.
bool BeforeDrawingAgain(const SDL_Rect& area, std::uint64_t drawing, SDL_Rect& part);
// The same for a draw of `drawing` that differs from the drawing `shown` over
// the same area only within `changed`: where the back buffer still shows
// `shown` there, `part` is no more than what changed and what was drawn over.
bool BeforeDrawingChanged(const SDL_Rect& area, std::uint64_t drawing, std::uint64_t shown, const SDL_Rect& changed,
                          SDL_Rect& part);
// Copies an opaque picture (one CopyPixels can copy into the back buffer)
// with its top-left corner at (x, y); `identity` names its pixels (no other
// pixels ever have it, nor 0). A 640 x 480 picture at (0, 0) that the back
// buffer still holds from an earlier frame has only the areas drawn over
// since copied again (redraw.h).
void CopyPicture(const SDL_Surface* picture, std::uint64_t identity, int x, int y);
// Carries out what the back buffer still owes the frame before it is read:
// a clear still pending, the picture again under the last frame's draws not
// drawn again.
void CarryOutClear();
// Before the pictures are released: the back buffer stops relying on them.
void ForgetPictures();
// Presents the back buffer, then waits for the next frame's time (when paced).
void FlipFrame();
// Shows the last presented frame again at the window's current size: no
// pacing, the back buffer untouched (it may hold half a frame). Where the
// game draws straight into the window (640 x 480, software path: present.cpp)
// a repaint at an unchanged size shows the frame as far as it is drawn.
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

// ---- redraw.cpp -----------------------------------------------------------

// Test hook: off, every whole-screen picture is copied whole.
void SetKeepingPictures(bool on);

// ---- window.cpp -----------------------------------------------------------

// True when SDL's video driver draws nowhere a person can see (dummy,
// offscreen, evdev): nothing ever gives its windows the focus.
bool DriverShowsNothing();
// Records the mode the window starts in (ChangeWindowMode): windowed, or
// full screen whatever the settings say.
void SetStartWindowed(bool windowed);
// The game's window (null when none is open).
SDL_Window* GameWindow();
// Enters or leaves desktop full screen (F11, Alt+Enter).
void ToggleFullScreen();
// Follows the window's size and place; refits the picture to a new size.
void NoteWindowGeometry(const SDL_WindowEvent& event);

// ---- present.cpp ----------------------------------------------------------

// The 640 x 480 surface the game draws in (null when none is open).
SDL_Surface* BackBuffer();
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

// ---- copy.cpp -------------------------------------------------------------

// True when CopyPixels can copy between the two surfaces: one format of 32
// bits a pixel, neither needing a lock.
bool CanCopyPlainly(const SDL_Surface* from, const SDL_Surface* to);
// Copies `from` whole, as it is, with its top-left corner at (x, y) of `to`,
// clipped to `to`'s clip rectangle.
void CopyPixels(const SDL_Surface* from, SDL_Surface* to, int x, int y);
// Copies `area` of `from` into the same place of `to` (inside both).
void CopyArea(const SDL_Surface* from, SDL_Surface* to, const SDL_Rect& area);

}  // namespace sdl

#endif
