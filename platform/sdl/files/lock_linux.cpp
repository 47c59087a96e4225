// The single-instance lock: a second copy of the game refuses to start.
//
// The lock is a file held with flock(LOCK_EX | LOCK_NB) for the life of the
// platform. Its place:
//   - $NIKU_MATSURI_LOCK when set (tests give each process a path of its own
//     in a temporary folder, so that tests under `ctest -j` do not trip over
//     one another);
//   - else $XDG_RUNTIME_DIR/niku-matsuri.lock (the user's runtime folder);
//   - else niku-matsuri.lock in $XDG_STATE_HOME/niku-matsuri (or
//     ~/.local/state/niku-matsuri), made when missing: a folder of the
//     user's own. Never a shared folder such as /tmp, where another user
//     could make the file first and keep the game from starting.
// The file is opened with O_NOFOLLOW (a link in its place is refused, not
// followed) and O_CLOEXEC, so no child process keeps the lock after the game
// ends; the kernel drops the lock when the process dies, so a crash leaves no
// stale lock behind. The file itself is left in place.
#include "platform/common/folders.h"
#include "platform/sdl/files/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace sdl {
namespace {

// Descriptor of the open lock file, or -1 when no lock is held.
int lockDescriptor = -1;

// The lock file's path; empty, with the reason, when there is no place for it.
std::string LockPath(std::string& reason) {
    if (const char* path = std::getenv("NIKU_MATSURI_LOCK"); path != nullptr && *path != '\0') {
        return path;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        return std::string(runtime) + "/niku-matsuri.lock";
    }
    const std::string folder = platform::StateFolder();
    if (!platform::MakeFolders(folder, reason)) {
        reason = "no place for the lock file: " + reason;
        return {};
    }
    return folder + "/niku-matsuri.lock";
}

}  // namespace

bool AcquireInstanceLock(std::string& reason, bool& anotherCopy) {
    anotherCopy = false;
    if (lockDescriptor >= 0) {
        return true;
    }
    const std::string path = LockPath(reason);
    if (path.empty()) {
        return false;
    }
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        reason = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) {
            anotherCopy = true;
            reason = "another copy of the game is already running (lock " + path + ")";
        } else {
            reason = "cannot lock " + path + ": " + std::strerror(error);
        }
        return false;
    }
    lockDescriptor = fd;
    return true;
}

void ReleaseInstanceLock() {
    if (lockDescriptor >= 0) {
        flock(lockDescriptor, LOCK_UN);
        close(lockDescriptor);
        lockDescriptor = -1;
    }
}

}  // namespace sdl
