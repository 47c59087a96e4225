// Where the game's files are in a browser. The page downloads the pictures,
// sounds and fonts as one package, which is unpacked into memory at /game
// before the program starts (ContentRoot). What the game keeps (hiscore.txt,
// and settings.txt under its config folder) lives in /save, a folder that
// IndexedDB, the browser's own storage, holds between visits: the page
// mounts it and waits for its first read before the program starts
// (folders_web.js), and every file stored there is written through to
// IndexedDB at once (platform/common/stored_idbfs.cpp). The game runs in
// /save, as it runs in its portable folder on the desktop.
#include "platform/sdl/files/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/common/report.h"

namespace sdl {
namespace {

// The package's place, and the kept folder's (folders_web.js makes both).
constexpr const char* ContentRoot = "/game";
constexpr const char* KeptFolder = "/save";

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool ChooseGameFolders(std::string& reason) {
    const std::string content = ContentRoot;
    if (!IsFolder(content + "/素材") || !IsFolder(content + "/音楽")) {
        reason = "cannot start: the pictures and sounds (素材/ and 音楽/) are not in " + content +
                 ": the page did not load the game's data";
        return false;
    }
    if (chdir(KeptFolder) != 0) {
        reason = std::string("cannot start: cannot enter ") + KeptFolder + ": " + std::strerror(errno);
        return false;
    }
    // settings.txt goes to /save/niku-matsuri/, where platform/common's
    // folders put it under XDG_CONFIG_HOME.
    setenv("XDG_CONFIG_HOME", KeptFolder, 1);
    // emscripten's process starts with a umask of 0777, which would give
    // every file the game makes no permissions at all (and refuse its next
    // store): the usual 022 instead, as a login gives a desktop program.
    umask(022);
    return true;
}

std::string ContentFile(const std::string& relative) {
    if (!relative.empty() && relative[0] == '/') {
        return relative;
    }
    return std::string(ContentRoot) + "/" + relative;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

}  // namespace sdl
