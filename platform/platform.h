// The platform seam: every operation the game may call on its window, screen,
// keyboard, sound, clock and operating system. The game (common/, shell/, play/,
// screens/) includes this header and the standard library, nothing else.
//
// Two backends implement it, chosen at link time: platform/sdl/ (the real
// game) and platform/scripted/ (the test double).
//
// Strings: every text, format, file path and font face the game passes is
// code page 932 (Shift_JIS), and paths are relative to the working directory
// with the backslash as separator ("素材\back.png"). The backends decode.
//
// Handles: pictures, fonts and sounds are ints; -1 marks a failed load, and
// every operation given -1 does nothing and returns -1.
#ifndef NIKU_PLATFORM_PLATFORM_H
#define NIKU_PLATFORM_PLATFORM_H

#include "platform/keycodes.h"

// The value SetDrawTargetToBackBuffer takes for the hidden back buffer.
constexpr int DrawTargetBackBuffer = -2;

// Play modes of PlaySoundHandle.
constexpr int PlayModeOnce = 1;
constexpr int PlayModeLoop = 3;

// The font type of CreateFontToHandle for smoothed glyphs without an edge.
constexpr int FontTypeAntialiased = 2;

#if defined(__GNUC__)
#define NIKU_PRINTF(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
#else
#define NIKU_PRINTF(fmtIndex, firstArg)
#endif

// ---- Start, window and end ------------------------------------------------

// Records windowed (1) or full-screen (0) mode; called once, before InitPlatform.
int ChangeWindowMode(int windowed);
// Opens and shows the window, sets up drawing, sound, keyboard and clock; 0, or -1 with a reason on stderr.
int InitPlatform();
// From now on every drawing operation draws into the hidden back buffer (target DrawTargetBackBuffer).
int SetDrawTargetToBackBuffer(int target);
// Handles pending window messages: 0, or -1 on this and every call once the window is closed; blocks while inactive.
int PumpWindowMessages();
// Waits until every key and button is up and one goes down; returns at once when the window is closing.
int WaitForAnyInput();
// Releases every handle and closes the window.
int EndPlatform();

// ---- Keyboard -------------------------------------------------------------

// 1 while the key (a DirectInput code) is held at the moment of the call, else 0.
int IsKeyHeld(int keyCode);
// Fills all 256 entries of keys with 1 (held) or 0, indexed by DirectInput code; returns 0.
int ReadKeyboardState(unsigned char* keys);

// ---- Drawing --------------------------------------------------------------

// Fills the back buffer with black.
int ClearBackBuffer();
// Presents the back buffer at the display's pace (60 a second); the buffer keeps its picture.
int FlipBackBuffer();
// Decodes a PNG file into a picture handle, or -1 when it is missing or broken.
int LoadImageFile(const char* path, int keepWithDevice);
// Draws the picture at its own size at (x, y); transparent 1 honours alpha (or leaves out black), 0 draws opaque.
int DrawImageAt(int x, int y, int picture, int transparent);
// Draws the picture scaled to cover columns x1..x2-1 and rows y1..y2-1 exactly.
int DrawImageStretched(int x1, int y1, int x2, int y2, int picture, int transparent);

// ---- Text -----------------------------------------------------------------

// A colour value for the text operations, from components 0 to 255.
unsigned int MakeColor(int red, int green, int blue);
// Sets the default font's size in pixels; setting the size in force costs nothing.
int SetDefaultFontSize(int size);
// Sets the default font's face (charSet -1: default); setting the face in force costs nothing.
int SetDefaultFontFace(const char* face, int charSet);
// A new font handle (fontType 2: anti-aliased), or -1; a face the system lacks is replaced by one it has.
int CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                       int edgeSize, int italic, int handle);
// Draws the text with the default font, top-left corner at (x, y).
int DrawTextDefault(int x, int y, const char* text, unsigned int color, unsigned int edgeColor);
// Formats by printf rules and draws as DrawTextDefault does.
int DrawFormattedTextDefault(int x, int y, unsigned int color, const char* format, ...)
    NIKU_PRINTF(4, 5);
// Formats by printf rules and draws with the given font, top-left corner at (x, y).
int DrawFormattedTextToHandle(int x, int y, unsigned int color, int font, const char* format, ...)
    NIKU_PRINTF(5, 6);

// ---- Sound and clock ------------------------------------------------------

// Decodes an MP3 file into a sound handle with up to bufferCount instances at once, or -1.
int LoadSoundFile(const char* path, int bufferCount, int joinHandle);
// Starts the sound from its beginning, once (PlayModeOnce) or looped (PlayModeLoop); a start beyond the instances restarts the oldest.
int PlaySoundHandle(int sound, int playMode, int fromStart);
// Stops every playing instance of the sound.
int StopSoundHandle(int sound);
// Milliseconds of a monotonic clock, masked to 31 bits; only differences mean anything.
int GetMilliseconds(int unused);

// ---- Operating system -----------------------------------------------------

// 1 when the file or folder exists, else 0.
int PathFileExistsA(const char* path);
// Replaces the whole file with the text in one step, following a link and keeping its mode; 0, or -1 with one line on stderr and the old file untouched.
int ReplaceFileContents(const char* path, const char* text);
// Prints one line to standard error saying why start-up failed (reason in CP932).
void ReportStartupFailure(const char* reason);
// Blocks the game for the given milliseconds.
void SleepMilliseconds(int milliseconds);
// The calendar time: whole seconds since 1970-01-01 00:00 UTC.
long long GetCalendarSeconds();

#endif
