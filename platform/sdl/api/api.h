// The top of the SDL backend: the operations of platform/platform.h, each a
// thin call down into the folder it concerns (display/, draw/, sound/,
// input/, files/) through the activity gate (events/). Nothing below calls
// up into it. What it offers beyond platform.h, for the test hooks:
//
// State: start_end.cpp, whether the platform is started; teardown.cpp, the
// clean-up of each part started.
#ifndef NIKU_PLATFORM_SDL_API_API_H
#define NIKU_PLATFORM_SDL_API_API_H

#include <string>

namespace sdl {

// True between a successful InitPlatform and EndPlatform.
bool PlatformStarted();

// ---- failure_box.cpp ------------------------------------------------------

// Says why the game cannot start: the reason as one line on stderr, then
// in a message box (in Japanese and English) where a window system is
// there, waiting until the player closes it. Also what the game's own
// ReportStartupFailure does, and what the program does when
// ChooseGameFolders fails.
void ReportFailedStart(const std::string& reason);
// Says, as ReportFailedStart does, that the game is already running, then
// brings the running copy to the front where the system allows it.
void ReportAlreadyRunning(const std::string& reason);
// Says in a message box the best weight that could not be kept since the
// start (the number, the file and why), if any; called as the game ends.
void ShowUnkeptRecord();

}  // namespace sdl

#endif
