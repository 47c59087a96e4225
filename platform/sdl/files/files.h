// Files and the operating system, as the rest of the SDL backend sees them:
// where the game's pictures, sounds and best weight are, the settings kept
// between runs, the single-instance lock, and the clock. Calls nothing above
// it; below it only platform/common/ and SDL's timer.
//
// State, one object a file:
//   folders.cpp       the content root chosen at start-up
//   settings_file.cpp the settings as read at start-up and changed since
//   lock.cpp          the open lock file
//   clock.cpp         the clock's start and the benchmarks' advance
#ifndef NIKU_PLATFORM_SDL_FILES_FILES_H
#define NIKU_PLATFORM_SDL_FILES_FILES_H

#include "platform/sdl/files/settings.h"

#include <string>

namespace sdl {

// ---- folders.cpp ----------------------------------------------------------

// A working folder that holds 素材/ and 音楽/ is used as it is (a portable
// folder). Otherwise the pictures and sounds come from ../share/niku-matsuri
// beside the executable, and the game runs in the per-user data folder
// ($XDG_DATA_HOME/niku-matsuri, made when missing). False, with one line on
// stderr naming where it looked, when neither holds them. Called by the
// program before InitPlatform.
bool ChooseGameFolders();
// A file of the pictures and sounds, given relative to their root (a decoded
// game path such as "素材/back.png"), as a path to open; an absolute path is
// returned as it is.
std::string ContentFile(const std::string& relative);

// ---- settings_file.cpp ----------------------------------------------------

// Reads settings.txt once (a damaged or unreadable file gives the defaults
// and one line on stderr), folding in and removing the mute file of earlier
// versions.
void LoadKeptSettings();
// The settings as read and changed since: the window and the mute write
// their part here.
Settings& KeptSettings();
// Writes settings.txt whole, atomically (not when the file found at start-up
// was one we must leave alone); a failure gives one line on stderr.
void StoreKeptSettings();

// ---- lock.cpp -------------------------------------------------------------

// Takes the single-instance lock; false with the reason when another copy
// holds it or the file cannot be opened.
bool AcquireInstanceLock(std::string& reason);
// Releases the lock (closes the file).
void ReleaseInstanceLock();

// ---- clock.cpp ------------------------------------------------------------

// Sets the start of the game's clock, if it has not been set yet.
void StartClock();
// Milliseconds since the clock's start, masked to 31 bits.
int ClockMilliseconds();
// Moves the clock forward (a measurement hook).
void AdvanceClock(int milliseconds);
// True when the file or folder (a UTF-8 path) exists.
bool FileExists(const std::string& path);

}  // namespace sdl

#endif
