// Reading the small text files the platform keeps (the window's settings, the
// mute): only a plain file, never blocking on a FIFO or a device in its place,
// and never more than a bound. Shared by both backends.
#ifndef NIKU_PLATFORM_COMMON_SMALL_FILE_H
#define NIKU_PLATFORM_COMMON_SMALL_FILE_H

#include <cstddef>
#include <string>

namespace platform {

// What reading a small file found.
enum class SmallFileFound {
    Read,      // `text` holds its contents (at most maxBytes + 1 bytes: more means too long)
    Missing,      // no such file, or a folder on its path is missing
    PathBlocked,  // something that is no folder stands on its path: `why` says so
    Unusable,     // not a plain file, or unreadable: `why` says why
};

// Reads the file at `path` (UTF-8) into `text`.
SmallFileFound ReadSmallFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& why);

}  // namespace platform

#endif
