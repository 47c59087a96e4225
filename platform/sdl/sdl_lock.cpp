// The single-instance lock: a second copy of the game refuses to start.
//
// The lock is a file held with flock(LOCK_EX | LOCK_NB) for the life of the
// platform. Its place:
//   - $NIKU_MATSURI_LOCK when set (tests give each process a path of its own
//     in a temporary folder, so that tests under `ctest -j` do not trip over
//     one another);
//   - else $XDG_RUNTIME_DIR/niku-matsuri.lock (the user's runtime folder);
//   - else /tmp/niku-matsuri-<uid>.lock.
// The file is opened with O_CLOEXEC, so no child process keeps the lock after
// the game ends; the kernel drops the lock when the process dies, so a crash
// leaves no stale lock behind. The file itself is left in place.
#include "platform/sdl/sdl_state.h"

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

std::string LockPath() {
    if (const char* path = std::getenv("NIKU_MATSURI_LOCK"); path != nullptr && *path != '\0') {
        return path;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        return std::string(runtime) + "/niku-matsuri.lock";
    }
    return "/tmp/niku-matsuri-" + std::to_string(static_cast<unsigned long>(getuid())) + ".lock";
}

}  // namespace

bool AcquireInstanceLock(std::string& reason) {
    if (lockDescriptor >= 0) {
        return true;
    }
    const std::string path = LockPath();
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) {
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
