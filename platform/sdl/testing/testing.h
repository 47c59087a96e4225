// Test-only hooks into the SDL backend: what the platform tests read back
// (pixels, sound instances, resolved fonts, cache counters, the key table),
// and the few levers the tests pull (pacing off, a flip observer, the text cache emptied).
// The game never includes this header.
#ifndef NIKU_PLATFORM_SDL_TESTING_TESTING_H
#define NIKU_PLATFORM_SDL_TESTING_TESTING_H

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/sound/sound.h"

namespace platform::sdl_testing {

// The back buffer as 640 x 480 pixels 0x00RRGGBB, row by row.
std::vector<std::uint32_t> ReadBackBufferPixels();
// The window's own picture (what the last FlipBackBuffer presented), same
// layout: in a larger window, the shown area's pixels at the centres of its
// 640 x 480 cells.
std::vector<std::uint32_t> ReadWindowPixels();

// The window's whole picture, pixels 0x00RRGGBB row by row, as the last
// present or repaint composed it at the window's size in pixels.
struct WindowPicture {
    int width = 0;                      // pixels
    int height = 0;                     // rows
    std::vector<std::uint32_t> pixels;  // width x height
};
WindowPicture ReadWholeWindow();
// Gives the window's client area a size and handles the events that follow
// (the picture is refitted).
void ResizeWindow(int width, int height);
// The window's client area: place and size in screen coordinates.
void WindowPlace(int& x, int& y, int& width, int& height);
// True while the window is in full screen.
bool WindowFullScreen();
// "accelerated" or "software": how frames reach the window.
std::string PresentPath();
// The refresh rate in hertz the display is taken to have when the platform
// starts next (SDL's headless drivers report none); negative: the display's own.
void SetDisplayRate(double hz);
// True when the display's vsync paces the frames, false when the pacer does.
bool DisplayPaces();
// True while each present waits for the display's refresh.
bool VsyncOn();

// The sounds: instances playing, their channels, length, mixer rate,
// streaming (declared with the sounds themselves).
using sdl::MixerRate;
using sdl::SoundInstanceChannels;
using sdl::SoundInstanceCount;
using sdl::SoundSampleFrames;
using sdl::SoundStreams;
// The audio driver in use.
std::string AudioDriver();

// The face file that a face name (CP932, as the game passes it) resolves to.
struct ResolvedFace {
    std::string path;    // font file
    int index = 0;       // face index inside the file
    std::string family;  // the face's family name
};
ResolvedFace ResolveFace(const char* cp932Face);

// How a text (CP932) is drawn with a face (CP932) at a size.
struct TextFaceReport {
    ResolvedFace face;       // the face that renders the text
    std::string utf8Text;    // the text rendered, after look-alike substitutions
    bool fallback = false;   // another face than the resolved one renders it
    bool allProvided = false;  // that face provides every character
};
TextFaceReport FaceForText(const char* cp932Face, int size, const char* cp932Text);

// Counters of the text cache.
struct TextCacheStats {
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
    std::uint64_t fontOpens = 0;
    std::size_t entries = 0;
};
TextCacheStats TextCache();

// The DirectInput code the key table gives an SDL scancode (0: none).
int DirectInputCodeOfScancode(int scancode);

// The window's activity as the backend sees it, and its closing.
bool WindowActive();
bool WindowClosing();
// The window's title (UTF-8).
std::string WindowTitle();
// Handles the events already queued, without waiting while the window is inactive.
void HandlePendingEvents();
// Paints the window's own picture over with one colour 0xRRGGBB, as another
// window passing over it leaves it.
void PaintWindow(std::uint32_t rgb);

// Queues a key event (an SDL scancode pressed or released), as the keyboard
// would send it.
void PushKeyEvent(int scancode, bool down);

// True while the sound is muted (the M key).
bool SoundMuted();
// The game controllers open now.
int OpenPadCount();

// Turns FlipBackBuffer's hold to 60 frames a second off (false) or on again.
void SetPacing(bool paced);
// A function FlipBackBuffer calls after presenting each frame, before its wait
// for the next frame's time (nullptr: none).
void SetFlipObserver(void (*observer)());
// Empties the text cache: every text drawn next is rasterised again.
void DropTextCache();

// ---- For the fuzz targets (fuzz/) ----------------------------------------------

// Releases every picture (handles start from 1 again) and every sound
// (handles start from 0 again), so that loads without end keep memory bounded.
void ReleasePicturesAndSounds();

}  // namespace platform::sdl_testing

#endif
