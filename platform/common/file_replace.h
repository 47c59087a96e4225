// Replacing a small file whole, the way careful programs do: the new contents
// go to a temporary file of a unique name beside it, reach the disk, and are
// renamed over the old file in one step. Shared by both backends.
#ifndef NIKU_PLATFORM_COMMON_FILE_REPLACE_H
#define NIKU_PLATFORM_COMMON_FILE_REPLACE_H

#include <string>

namespace platform {

// Replaces the file at `path` (UTF-8) with `contents`. A symbolic link is
// followed: the file it names is replaced (or made, when the link dangles)
// and the link stays. The new file
// keeps the old one's permission bits (and owner and group where allowed).
// A file the user may not write is left alone. On any failure the old file
// is as it was, nothing else in its folder has changed, and `why` says why.
bool ReplaceFile(const std::string& path, const std::string& contents, std::string& why);

}  // namespace platform

#endif
