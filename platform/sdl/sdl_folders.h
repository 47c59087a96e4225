// Where the game's files are, chosen once at start-up before InitPlatform:
// the pictures and sounds (素材/ and 音楽/) and the folder the game runs in,
// which keeps its hiscore.txt. The game's own relative paths stay as they are.
#ifndef NIKU_PLATFORM_SDL_SDL_FOLDERS_H
#define NIKU_PLATFORM_SDL_SDL_FOLDERS_H

#include <string>

namespace sdl {

// A working folder that holds 素材/ and 音楽/ is used as it is (a portable
// folder). Otherwise the pictures and sounds come from ../share/niku-matsuri
// beside the executable, and the game runs in the per-user data folder
// ($XDG_DATA_HOME/niku-matsuri, made when missing). False, with one line on
// stderr naming where it looked, when neither holds them.
bool ChooseGameFolders();

// A file of the pictures and sounds, given relative to their root (a decoded
// game path such as "素材/back.png"), as a path to open; an absolute path is
// returned as it is.
std::string ContentFile(const std::string& relative);

}  // namespace sdl

#endif
