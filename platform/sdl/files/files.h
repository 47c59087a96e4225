// Files and the operating system, as the rest of the SDL backend sees them:
// where the game's pictures, sounds and best weight are, the settings kept
// between runs, the single-instance lock, and the clock. Calls nothing above
// it; below it only platform/common/ and SDL's timer.
//
// What differs between systems is in files of their own, named for the
// target (folders_linux.cpp, lock_linux.cpp, ...); CMake picks one of each.
//
// State, one object a file:
//   folders_*.cpp     the content root chosen at start-up
//   settings_file.cpp the settings as read at start-up and changed since
//   lock_*.cpp        the lock held
//   clock.cpp         the clock's start and the benchmarks' advance
#ifndef NIKU_PLATFORM_SDL_FILES_FILES_H
#define NIKU_PLATFORM_SDL_FILES_FILES_H

#include "platform/sdl/files/settings.h"

#include <string>
#include <vector>

namespace sdl {

// ---- folders_<target>.cpp -------------------------------------------------

// Chooses the game's folder: the working folder when it holds 素材/ and
// 音楽/ (a portable folder), else the program's own folder when it holds
// them, else the installed data beside the program (on Linux
// ../share/niku-matsuri; the browser has its package). The game then runs
// in the folder its best weight is kept in: the game's folder when the
// player may write there, else the per-user data folder (made when
// missing), said in one line on stderr. False with the reason (one line,
// naming where it looked) when no folder holds the content. Called by the
// program before InitPlatform.
bool ChooseGameFolders(std::string& reason);
// A file of the pictures and sounds, given relative to their root (a decoded
// game path such as "素材/back.png"), as a path to open; an absolute path is
// returned as it is.
std::string ContentFile(const std::string& relative);
// True when the file or folder (a UTF-8 path) exists.
bool FileExists(const std::string& path);

// ---- read_file.cpp --------------------------------------------------------

// The largest file ReadWholeFile reads: far above any picture or sound of
// the game, far below what would strain a player's machine.
constexpr long long MaxReadBytes = 64LL * 1024 * 1024;
// Reads the whole file (a UTF-8 path); false, with `bytes` empty, when it is
// missing, unreadable or larger than MaxReadBytes.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes);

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

// ---- lock_<target>.cpp ----------------------------------------------------

// Takes the single-instance lock; false with the reason when another copy
// holds it (then `anotherCopy` is true) or the lock cannot be made.
bool AcquireInstanceLock(std::string& reason, bool& anotherCopy);
// Releases the lock (closes the file).
void ReleaseInstanceLock();

// ---- clock.cpp ------------------------------------------------------------

// Sets the start of the game's clock, if it has not been set yet.
void StartClock();
// Milliseconds since the clock's start, masked to 31 bits.
int ClockMilliseconds();

}  // namespace sdl

#endif
