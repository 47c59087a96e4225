// The scripted backend: the platform played by a test instead of a person.
//
// A test sets up what the player does (keys held over ranges of frames, the
// window closing or going to the background, the calendar time), runs the
// game, and then reads what the screen showed: every presented frame with the
// draws, texts and sounds made while it was being drawn, in call order.
//
// Frames are counted by FlipBackBuffer: frame n is what is drawn after the
// n-th flip (the first frame is 0). Keys are looked up by the number of the
// frame being drawn at the moment of the read. The clock advances 1000/60 ms
// per flip and by every sleep. Picture and sound loads succeed when the file
// exists under the working directory and starts like a PNG or MP3.
#ifndef NIKU_PLATFORM_SCRIPTED_SCRIPT_H
#define NIKU_PLATFORM_SCRIPTED_SCRIPT_H

#include <string>
#include <vector>

namespace script {

// What a recorded call did.
enum class Op {
    LoadImage,      // file, handle (-1 on failure)
    LoadSound,      // file, handle (-1 on failure)
    CreateFont,     // face, size, antialiased, handle
    Clear,          //
    DrawImage,      // file, x, y, transparent
    DrawStretched,  // file, x, y, x2, y2, transparent
    DrawText,       // text, x, y, color, face, size, antialiased
    PlaySound,      // file, mode
    StopSound,      // file
    Sleep,          // milliseconds in x
    WaitForInput,   // the final wait; x is the frame at which it returned
};

// One recorded call. Strings are UTF-8: files as the game named them (with
// its backslashes), texts after formatting, faces as the game named them.
struct Event {
    Op op = Op::Clear;
    std::string file;
    std::string text;
    std::string face;
    int x = 0;
    int y = 0;
    int x2 = 0;
    int y2 = 0;
    int transparent = 0;
    int size = 0;
    int antialiased = 0;
    int mode = 0;
    int handle = -1;
    unsigned int color = 0;
    int frame = 0;  // the frame being drawn when the call was made
};

// ---- Setting the scene (before the game runs) -------------------------------

// Holds the key (a DirectInput code) from frame `from` up to and including
// frame `to`. Several ranges for one key add up.
void HoldKey(int keyCode, int from, int to);
// Holds the key from frame `from` until the end of the run.
void HoldKeyFrom(int keyCode, int from);
// Closes the window once the given frame is being drawn: every later
// PumpWindowMessages returns -1.
void CloseWindowAtFrame(int frame);
// Sends the window to the background at the first message processing of the
// given frame for the given milliseconds: the clock jumps, nothing is drawn.
void DeactivateAtFrame(int frame, int milliseconds);
// The calendar time GetCalendarSeconds reports from now on.
void SetCalendarSeconds(long long seconds);
// Calls GetCalendarSeconds answers in turn, one value each; after the last,
// the value of SetCalendarSeconds holds again.
void QueueCalendarSeconds(const std::vector<long long>& seconds);
// Sets the virtual clock, as GetMilliseconds reports it, to the given value;
// later flips and sleeps advance it from there. Usable while a test drives
// game functions frame by frame.
void SetClockMilliseconds(int milliseconds);
// Makes InitPlatform fail.
void FailInit();
// Stops the run after this many flips, as if the window closed then
// (a guard against a game that never ends; the default is 1,000,000).
void LimitFrames(int frames);

// Records every call (the default), or none: then drawing, text and sound
// calls do no work beyond checking their handles, and nothing is added to the
// trace or the flip positions (for the benchmarks, which count the game's own
// work and allocations).
void RecordCalls(bool on);
// A function called after every FlipBackBuffer (nullptr: none).
void OnFlip(void (*observer)());

// ---- Reading what happened ---------------------------------------------------

// Every recorded call in order.
const std::vector<Event>& Trace();
// The calls made while drawing the given presented frame (from the flip
// before it up to its own flip). Empty for a frame not yet presented.
std::vector<Event> FrameEvents(int frame);
// The calls made since the last flip: the frame left unpresented.
std::vector<Event> PendingEvents();
// Number of FlipBackBuffer calls so far.
int FlipCount();
// The virtual clock in milliseconds, as GetMilliseconds reports it.
int NowMilliseconds();
// Whether a sound (by the file the game loaded it from) is playing now:
// started looped and not stopped since.
bool IsLooping(const std::string& file);
// Whether InitPlatform and EndPlatform were called.
bool Initialised();
bool Ended();

// ---- Fixtures ---------------------------------------------------------------

// Writes every picture and sound the game opens into the working directory
// (素材/ and 音楽/) as minimal files the scripted loads accept.
void WriteGameFiles();
// Removes one file of the working directory (UTF-8 path with '/').
void RemoveFile(const std::string& path);
// Writes a file of the working directory (UTF-8 path with '/').
void WriteFile(const std::string& path, const std::string& bytes);
// Reads a file of the working directory; "" when it does not exist.
std::string ReadFile(const std::string& path);

}  // namespace script

#endif
