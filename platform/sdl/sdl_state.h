// Internal to the SDL backend: the one record of its state, and the helpers
// that its files share. Nothing outside platform/sdl/ (and the platform tests,
// through sdl_testing.h) sees this header.
//
// Files, one concern each:
//   sdl_window.cpp    start-up and shutdown, window messages, activity, closing,
//                     WaitForAnyInput
//   sdl_screen.cpp    the back buffer: clear, flip (with the pacer) to the window's framebuffer
//   sdl_pacer.cpp     the 60-frames-a-second pacer
//   sdl_copy.cpp      plain row-by-row copies between surfaces of one format
//   sdl_pictures.cpp  PNG pictures and their drawing
//   sdl_fonts.h/.cpp  font faces: the game's face names to installed files
//   sdl_text.h/.cpp   fonts, text drawing and the text cache
//   sdl_sound.h/.cpp  MP3 sounds, their instances, background decoding
//   sdl_keyboard.cpp  the scancode-to-DirectInput table and key reads
//   sdl_clock_os.cpp  clock, sleep, calendar time, file existence
//   sdl_lock.cpp      the single-instance lock file (where it lives: see there)
//   sdl_testing.h/.cpp  hooks for the platform tests (tests/platform/)
#ifndef NIKU_PLATFORM_SDL_SDL_STATE_H
#define NIKU_PLATFORM_SDL_SDL_STATE_H

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sdl {

// Size of the drawing area and of the window's client area.
constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

struct Picture;

// A copy of a picture made at another size or mirrored, for stretched draws.
struct ScaledPicture {
    int width = 0;
    int height = 0;
    int flip = 0;                      // SDL_FLIP_HORIZONTAL and/or SDL_FLIP_VERTICAL
    std::unique_ptr<Picture> picture;  // the copy
};

// A picture loaded by LoadImageFile; its handle is its index in
// State::pictures, plus one.
struct Picture {
    SDL_Surface* source = nullptr;  // ARGB, or the back buffer's format when opaque (null once released)
    SDL_Surface* sprite = nullptr;  // run-length encoded copy for blended draws, made at the first
    int width = 0;                  // natural size in pixels
    int height = 0;
    bool opaque = false;            // every pixel has full alpha: drawn as a plain copy either way
    std::vector<ScaledPicture> scaled;  // the sizes it was stretched to, made at the first such draw
};

// Everything the backend owns between InitPlatform and EndPlatform. The text,
// font and sound subsystems keep their larger state in their own files
// (sdl_text.cpp, sdl_fonts.cpp, sdl_sound.cpp) behind the functions below.
struct State {
    bool windowed = true;               // ChangeWindowMode: 1 windowed, 0 full screen
    bool started = false;               // InitPlatform succeeded and EndPlatform has not run
    SDL_Window* window = nullptr;       // the game's window, 640 x 480 client area
    SDL_Surface* backBuffer = nullptr;  // 640 x 480, in the window's pixel format when it has 32
                                        // bits: keeps its picture across flips
    bool active = true;                 // window counts as active: starts so, changed only by events
    bool focusLost = false;             // a focus-lost event came with no focus-gained since
    bool minimized = false;             // a minimised event came with no restored since
    bool closing = false;               // SDL_QUIT or a window-close event was seen: sticky
    bool clearPending = false;          // ClearBackBuffer was called and not carried out yet
    unsigned long presses = 0;          // key (but Caps Lock, Kana, Kanji), mouse and joypad button
                                        // presses seen as events: WaitForAnyInput catches a tap
                                        // shorter than its polling
    std::vector<Picture> pictures;      // picture handle -> picture
    std::vector<SDL_GameController*> controllers;  // open game controllers (their buttons count in WaitForAnyInput)
    std::vector<SDL_Joystick*> joysticks;          // open joysticks that are not game controllers
    // Measurement hooks (sdl_testing.h); the game never changes them.
    bool paced = true;                  // FlipBackBuffer holds 60 frames a second
    void (*flipObserver)() = nullptr;   // called after each presented frame
};

// The backend's state: one record for the whole program.
extern State state;

// ---- sdl_window.cpp --------------------------------------------------------

// Handles every pending SDL event (window activity, closing, keys, devices).
void DrainEvents();
// Handles every pending event; then, while the window is inactive, keeps
// handling events, sleeping between them, and returns when it is active
// again or closing.
void WaitWhileInactive();
// The same for the drawing calls, made dozens of times a frame: only the
// events already queued (the last key read, clear or flip asked the display
// for new ones) are handled before the activity is looked at.
void WaitWhileInactiveBeforeDrawing();

// ---- sdl_pacer.cpp --------------------------------------------------------

// Holds the frames to 60 a second on the performance counter: returns when the
// next frame is due. Schedules by target time, so it does not drift, and
// resynchronises when it has fallen far behind (after a stall or a pause).
class FramePacer {
public:
    explicit FramePacer(int framesPerSecond);
    // Waits until the next frame's target time (returns at once the first time).
    void WaitForNextFrame();
    // Forgets the schedule: the next wait returns at once and starts a new one.
    void Reset();

private:
    Uint64 frequency_;      // performance counter ticks a second
    int framesPerSecond_;   // frames a second to hold
    Uint64 epoch_ = 0;      // counter value of frame 0 of the current schedule (0: none)
    Uint64 frameIndex_ = 0; // frames presented since epoch_
};

// ---- sdl_screen.cpp -------------------------------------------------------

// Releases the pacer's schedule (after a long wait the game should not rush).
void ResetPacer();
// Where the back buffer shows in a window of the given size: all of it at
// 640 x 480, else the largest rectangle of its shape, centred.
SDL_Rect ShownArea(int windowWidth, int windowHeight);
// ClearBackBuffer only notes the clear: the next drawing carries it out
// first, unless that drawing copies opaque pixels over the whole back buffer
// (as a background picture does), which makes the clear needless. A draw
// calls this with the rectangle it will cover opaquely, or null.
void BeforeDrawing(const SDL_Rect* opaqueArea);

// ---- sdl_copy.cpp ---------------------------------------------------------

// True when CopyPixels can copy between the two surfaces: one format of 32
// bits a pixel, neither needing a lock.
bool CanCopyPlainly(const SDL_Surface* from, const SDL_Surface* to);
// Copies `from` whole, as it is, with its top-left corner at (x, y) of `to`,
// clipped to `to`'s clip rectangle.
void CopyPixels(const SDL_Surface* from, SDL_Surface* to, int x, int y);

// ---- sdl_pictures.cpp -----------------------------------------------------

// Releases every picture and its copies.
void ReleasePictures();
// Whether the bytes are a PNG whose chunks are all there, up to its end chunk.
bool PngChunksComplete(const std::vector<unsigned char>& bytes);
// The largest picture loaded: a damaged header must not make the decoder ask
// for gigabytes. Each side at most 16384 pixels, 16M pixels in all (64 MB).
constexpr std::uint32_t MaxPictureSide = 16384;
constexpr std::uint64_t MaxPicturePixels = 4096ULL * 4096ULL;
// Whether the PNG's header chunk comes first and gives a size within those.
bool PngSizeWithinLimits(const std::vector<unsigned char>& bytes);

// ---- sdl_fonts.cpp / sdl_text.cpp -----------------------------------------

// Starts SDL2_ttf; false with the reason when it cannot.
bool StartText(std::string& reason);
// Releases the text cache, every font and SDL2_ttf.
void EndText();
// Empties the text cache: every text is rasterised again when next drawn.
void DropTextCache();

// ---- sdl_sound.cpp --------------------------------------------------------

// Opens the audio device (or SDL's dummy driver when there is none); false
// with the reason only when even that fails.
bool StartSound(std::string& reason);
// Stops the decoder thread, frees every sound and closes the mixer.
void EndSound();

// ---- sdl_keyboard.cpp -----------------------------------------------------

// The DirectInput code of an SDL scancode, or 0 when it has none.
int DirectInputCodeOf(SDL_Scancode scancode);
// Records a key event (so that injected events count as well as real ones).
void NoteKeyEvent(const SDL_KeyboardEvent& event);
// Forgets keys recorded from events (focus lost: SDL releases them too).
void ForgetKeyEvents();
// True while the scancode is held (SDL's keyboard state or a recorded event).
bool ScancodeHeld(SDL_Scancode scancode);

// ---- sdl_clock_os.cpp -----------------------------------------------------

// Sets the start of GetMilliseconds's clock, if it has not been set yet.
void StartClock();
// Moves GetMilliseconds's clock forward (a measurement hook).
void AdvanceClock(int milliseconds);

// ---- sdl_lock.cpp ---------------------------------------------------------

// Takes the single-instance lock; false with the reason when another copy
// holds it or the file cannot be opened.
bool AcquireInstanceLock(std::string& reason);
// Releases the lock (closes the file).
void ReleaseInstanceLock();

}  // namespace sdl

#endif
