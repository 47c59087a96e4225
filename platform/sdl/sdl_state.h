// Internal to the SDL backend: the one record of its state, and the helpers
// that its files share. Nothing outside platform/sdl/ (and the platform tests,
// through sdl_testing.h) sees this header.
//
// Files, one concern each:
//   sdl_window.cpp    start-up and shutdown, window messages, activity, closing,
//                     WaitForAnyInput
//   sdl_screen.cpp    the back buffer: clear, flip (with the pacer), repaint
//   sdl_present.cpp   how frames reach the window: software or accelerated, scaled
//   sdl_scale.h/.cpp  the sharp scaler (whole multiple, then smooth)
//   sdl_window_place.cpp  the window's size, place, full screen and their keys
//   sdl_settings.h, sdl_settings_parse.cpp, sdl_settings_file.cpp
//                     the window's settings kept between runs: text and file
//   sdl_pacer.h/.cpp  the 60-frames-a-second pacer
//   sdl_copy.cpp      plain row-by-row copies between surfaces of one format
//   sdl_pictures.cpp  PNG pictures and their drawing
//   sdl_fonts.h/.cpp  font faces: the game's face names to installed files
//   sdl_text.h/.cpp   fonts, text drawing and the text cache
//   sdl_sound.h/.cpp  MP3 sounds, their instances, background decoding
//   sdl_limiter.h/.cpp  the mix's headroom and its limiter
//   sdl_keyboard.cpp  the scancode-to-DirectInput table and key reads
//   sdl_held_keys.cpp keys already held when the window got the focus, told to SDL
//   sdl_gamepad.cpp   game controllers: opened as they come, read as the game's keys
//   sdl_mute.cpp      M's mute of every sound, remembered between runs
//   sdl_clock_os.cpp  clock, sleep, calendar time, file existence
//   sdl_lock.cpp      the single-instance lock file (where it lives: see there)
//   sdl_folders.h/.cpp  where the pictures, sounds and best weight are (chosen at start-up)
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

// Size of the drawing area (the back buffer) and of the window's smallest
// whole-multiple client area.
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
    SDL_Window* window = nullptr;       // the game's window, of any size (sdl_window_place.cpp)
    SDL_Surface* backBuffer = nullptr;  // 640 x 480, keeps its picture across flips: in the window
                                        // framebuffer's format when that has 32 bits (software
                                        // path), else ARGB8888 (sdl_present.cpp)
    bool active = true;                 // window counts as active: starts so, changed only by events
    bool focusLost = false;             // a focus-lost event came with no focus-gained since
    bool minimized = false;             // a minimised event came with no restored since
    bool closing = false;               // SDL_QUIT or a window-close event was seen: sticky
    bool waitingToEnd = false;          // inside WaitForAnyInput: the title says a key ends the game
    const char* title = nullptr;        // the window's title now (one of sdl_window.cpp's texts)
    bool clearPending = false;          // ClearBackBuffer was called and not carried out yet
    unsigned long presses = 0;          // key (but Caps Lock, Kana, Kanji, M), mouse and joypad button
                                        // presses seen as events: WaitForAnyInput catches a tap
                                        // shorter than its polling
    std::vector<Picture> pictures;      // picture handle -> picture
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

// ---- sdl_screen.cpp -------------------------------------------------------

// Releases the pacer's schedule (after a long wait the game should not rush).
void ResetPacer();
// Where the back buffer shows in a window of the given size in pixels: all
// of it at 640 x 480, else the largest rectangle of its shape, centred.
SDL_Rect ShownArea(int windowWidth, int windowHeight);
// Shows the last presented frame again at the window's current size: no
// pacing, the back buffer untouched (it may hold half a frame).
void RepaintWindow();
// ClearBackBuffer only notes the clear: the next drawing carries it out
// first, unless that drawing copies opaque pixels over the whole back buffer
// (as a background picture does), which makes the clear needless. A draw
// calls this with the rectangle it will cover opaquely, or null.
void BeforeDrawing(const SDL_Rect* opaqueArea);

// ---- sdl_present.cpp ------------------------------------------------------

// Chooses the presenting path (accelerated renderer or the window's plain
// framebuffer), before the window exists: returns the flags the window needs.
Uint32 ChoosePresentingPath();
// Starts the path chosen on the new window and makes the back buffer; false
// with the reason.
bool StartPresenting(std::string& reason);
// Releases the back buffer and the presenting path.
void EndPresenting();
// True on the accelerated path.
bool PresentsAccelerated();
// Keeps the back buffer as the last presented frame and shows it.
void PresentBackBuffer();
// Shows the last presented frame at the window's current size.
void ShowLastFrame();
// The window's whole picture as it is now composed, 0xAARRGGBB (tests).
bool ReadWindowPicture(int& width, int& height, std::vector<std::uint32_t>& pixels);

// ---- sdl_window_place.cpp -------------------------------------------------

// Creates the window (hidden until its size, place and presenting path are
// set), where the settings say or at the first start's size; false with the
// reason.
bool OpenWindow(std::string& reason);
// Saves the window's settings, ends presenting and destroys the window.
void CloseWindow();
// Takes F11 and Alt+Enter from the game (toggling full screen): true when
// the key event is the window's, not the game's.
bool TakeWindowKey(const SDL_KeyboardEvent& event);
// Follows the window's size and place; refits the picture to a new size.
void NoteWindowGeometry(const SDL_WindowEvent& event);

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
// Records a key event (so that injected events count as well as real ones);
// a press of the mute key mutes or unmutes.
void NoteKeyEvent(const SDL_KeyboardEvent& event);
// Forgets keys recorded from events (focus lost: SDL releases them too).
void ForgetKeyEvents();
// True while the scancode is held (SDL's keyboard state or a recorded event)
// and its press was not taken by the window; never for the mute key.
bool ScancodeHeld(SDL_Scancode scancode);
// The key's press was the window's (full screen): the game does not see it
// held until it is released and pressed again.
void HideKeyUntilReleased(SDL_Scancode scancode);

// ---- sdl_held_keys.cpp ----------------------------------------------------

// Tells SDL of the keys already held when the window got the focus (under X11
// it learns only the modifiers by itself, and the others at their first
// auto-repeat): they count from the first key read. Does nothing when the
// window does not have the focus, whose key releases would go elsewhere.
void LearnKeysHeldAtStart();
// ---- sdl_gamepad.cpp ------------------------------------------------------

// Starts the controller subsystem (when it can) and opens the pads already
// plugged in.
void StartGamepads();
// Opens a joystick that came (by its device index), as a game controller when
// SDL has a mapping for it; one already open is left as it is.
void OpenInputDevice(int deviceIndex);
// Closes the device that went (by its instance id).
void CloseInputDevice(SDL_JoystickID id);
// Closes every open device.
void CloseInputDevices();
// True while any button of any open pad or joystick is held.
bool AnyPadButtonHeld();
// True while an open pad holds the key (Up, Down, Enter or Escape).
bool PadHoldsKey(int keyCode);
// Sets keys[code] to 1 for every key an open pad holds; leaves the rest.
void AddPadKeys(unsigned char* keys);
// The game controllers open now.
int OpenPadCount();

// ---- sdl_mute.cpp ---------------------------------------------------------

// The key that mutes and unmutes: the platform's own, never the game's.
constexpr SDL_Scancode MuteScancode = SDL_SCANCODE_M;
// Reads the remembered mute and applies it (after the mixer is open).
void StartMute();
// Mutes or unmutes every sound at once, and remembers the choice.
void ToggleMute();
// Gives the mixer back its own volume (before it closes).
void EndMute();
// True while the sound is muted.
bool SoundMuted();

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
