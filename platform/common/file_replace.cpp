// Replacing a file whole: unique temporary file, fsync, rename, fsync of the folder.
#include "platform/common/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/common/file_stored.h"
#include "platform/common/report.h"
#include "platform/common/text_encoding.h"
#include "platform/platform.h"

namespace platform {
namespace {

// Links followed before giving up, as the kernel does (ELOOP).
constexpr int MaxLinkHops = 40;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What failed, and the system's word for why (errno as the failing call left it).
std::string Failure(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// The file that writing to `path` by name would write: symbolic links
// followed, a relative target taken from the link's own folder. A dangling
// link gives the path it names.
bool ResolveLinks(const std::string& path, std::string& resolved, std::string& why) {
    resolved = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat info {};
        if (lstat(resolved.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                return true;  // missing: the file to create
            }
            why = Failure("cannot look at " + resolved);
            return false;
        }
        if (!S_ISLNK(info.st_mode)) {
            return true;
        }
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t length = readlink(resolved.c_str(), target.data(), PATH_MAX);
        if (length < 0) {
            why = Failure("cannot read the link " + resolved);
            return false;
        }
        std::string next(target.data(), static_cast<std::size_t>(length));
        if (next.empty()) {
            why = "the link " + resolved + " is empty";
            return false;
        }
        resolved = next[0] == '/' ? next : FolderOf(resolved) + "/" + next;
    }
    errno = ELOOP;
    why = Failure("cannot follow " + path);
    return false;
}

// The mode fopen(path, "w") gives a new file: 0666 less the umask.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Gives the new file the old one's owner, group and permission bits, or a
// new file's mode when there was none.
bool KeepOwnerAndMode(int descriptor, const struct stat* old) {
    if (old == nullptr) {
        return fchmod(descriptor, NewFileMode()) == 0;
    }
    // Owner and group first: a change of owner clears the set-id bits.
    if (fchown(descriptor, old->st_uid, old->st_gid) != 0 &&
        fchown(descriptor, static_cast<uid_t>(-1), old->st_gid) != 0) {
        // Only root may give a file away, and a user may keep only a group
        // of their own: the new file is then wholly the user's.
    }
    return fchmod(descriptor, old->st_mode & 07777) == 0;
}

bool WriteAll(int descriptor, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t written = write(descriptor, contents.data() + done, contents.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Flushes the folder's entries, so that the rename itself is on the disk.
bool SyncFolder(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = fsync(descriptor) == 0 || errno == EINVAL;
    close(descriptor);
    return synced;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::string& contents, std::string& why) {
    std::string target;
    if (!ResolveLinks(path, target, why)) {
        return false;
    }
    // Named in what goes wrong only when a link led elsewhere.
    const std::string named = target == path ? "" : target + ": ";
    struct stat old {};
    bool exists = true;
    if (stat(target.c_str(), &old) != 0) {
        if (errno != ENOENT) {
            why = Failure(named + "cannot look at it");
            return false;
        }
        exists = false;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        why = named + "not a plain file";
        return false;
    }
    // As the user is, not as a set-user-id program might be.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        why = Failure(named + "may not write it");
        return false;
    }
    const std::string folder = FolderOf(target);
    std::string temporary = folder + "/." + NameOf(target) + ".XXXXXX";
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        why = Failure("cannot make a temporary file in " + folder);
        return false;
    }
    bool done = WriteAll(descriptor, contents);
    if (!done) {
        why = Failure("cannot write " + temporary);
    }
    if (done && !KeepOwnerAndMode(descriptor, exists ? &old : nullptr)) {
        why = Failure("cannot set the mode of " + temporary);
        done = false;
    }
    // On the disk before the rename: a power cut leaves the old file or the
    // new one, never an empty one.
    if (done && fsync(descriptor) != 0) {
        why = Failure("cannot flush " + temporary);
        done = false;
    }
    if (close(descriptor) != 0 && done) {
        why = Failure("cannot close " + temporary);
        done = false;
    }
    if (done && rename(temporary.c_str(), target.c_str()) != 0) {
        why = Failure("cannot rename " + temporary + " to " + target);
        done = false;
    }
    if (!done) {
        unlink(temporary.c_str());  // ours alone: its name was made for this store
        return false;
    }
    if (!SyncFolder(folder)) {
        // The new contents are in place; only their survival of a power cut
        // is in doubt. Said, but not a failure: the old file is gone already.
        why = Failure("cannot flush the folder " + folder);
        ReportLine("stored " + target + ", but " + why);
    }
    FileStored(target);
    return true;
}

}  // namespace platform

int ReplaceFileContents(const char* path, const char* text) {
    if (path == nullptr || text == nullptr) {
        return -1;
    }
    const std::string decoded = platform::DecodeGamePath(path);
    std::string why;
    if (!platform::ReplaceFile(decoded, text, why)) {
        // The whole path, so that the player can find the file.
        std::error_code ignored;
        const std::filesystem::path whole = std::filesystem::absolute(decoded, ignored);
        const std::string shown = (whole.empty() ? decoded : whole.string());
        platform::ReportLine("cannot store " + shown + ": " + why);
        platform::NoteUnkeptFile({shown, text, why});
        return -1;
    }
    platform::ForgetUnkeptFile();
    return 0;
}
