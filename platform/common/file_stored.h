// What follows a file replaced whole (file_replace.h), so that the change
// outlasts the program: nothing where the replace itself has flushed it to
// the disk (file_stored_disk.cpp); in a browser, whose files are a copy in
// memory of the page's lasting storage, a write-through to that storage
// (file_stored_idbfs.cpp).
#ifndef NIKU_PLATFORM_COMMON_FILE_STORED_H
#define NIKU_PLATFORM_COMMON_FILE_STORED_H

#include <string>

namespace platform {

// Called after the file at `path` (UTF-8) was replaced.
void FileStored(const std::string& path);

}  // namespace platform

#endif
