// Replacing a file whole: unique temporary file, fsync, rename, fsync of the folder.
#include "platform/common/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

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
        if (lstat(resolved.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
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
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        why = target + " is not a plain file";
        return false;
    }
    if (exists && access(target.c_str(), W_OK) != 0) {
        why = Failure("may not write " + target);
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
    if (done) {
        if (exists) {
            // Owner and group first: a change of owner may clear the set-id bits.
            if (fchown(descriptor, old.st_uid, old.st_gid) != 0) {
                // Only root may give a file away; an ordinary user keeps their own.
            }
            done = fchmod(descriptor, old.st_mode & 07777) == 0;
        } else {
            done = fchmod(descriptor, NewFileMode()) == 0;
        }
        if (!done) {
            why = Failure("cannot set the mode of " + temporary);
        }
    }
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
        unlink(temporary.c_str());
        return false;
    }
    if (!SyncFolder(folder)) {
        // The new contents are in place; only their survival of a power cut
        // is in doubt. Said, but not a failure: the old file is gone already.
        why = Failure("cannot flush the folder " + folder);
        ReportLine("stored " + target + ", but " + why);
    }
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
        platform::ReportLine("cannot store " + decoded + ": " + why);
        return -1;
    }
    return 0;
}
