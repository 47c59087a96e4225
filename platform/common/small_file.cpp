// Reading a small file: non-blocking open, plain files only, bounded.
#include "platform/common/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

// `why` must come in empty: it is not cleared here, and text in it after the read counts as
// failure.
SmallFileFound ReadSmallFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& why) {
    text.clear();
    // Non-blocking: a FIFO in the file's place must not hang the start.
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file < 0) {
        if (errno == ENOENT) {
            return SmallFileFound::Missing;
        }
        why = std::strerror(errno);
        return errno == ENOTDIR ? SmallFileFound::PathBlocked : SmallFileFound::Unusable;
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the path
    // is replaced meanwhile.
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "not a plain file";
    } else {
        char buffer[1024];
        ssize_t count = 0;
        // Reads on at exactly maxBytes to learn whether more follows: with 2048, two full reads
        // reach the bound and a third may bring 3072.
        while (text.size() <= maxBytes && (count = read(file, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<std::size_t>(count));
        }
        if (count < 0) {
            why = std::strerror(errno);
        }
    }
    close(file);
    if (!why.empty()) {
        text.clear();
        return SmallFileFound::Unusable;
    }
    // A last full buffer can overshoot: 3072 bytes against 2048 are cut to 2049.
    if (text.size() > maxBytes + 1) {
        text.resize(maxBytes + 1);
    }
    return SmallFileFound::Read;
}

}  // namespace platform
