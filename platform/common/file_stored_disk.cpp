// A file replaced on a disk is there to stay: the replace flushed it and its
// folder (file_replace.cpp). Nothing more to do.
#include "platform/common/file_stored.h"

namespace platform {

void FileStored(const std::string& /*path*/) {}

}  // namespace platform
