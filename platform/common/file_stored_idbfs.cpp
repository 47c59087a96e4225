// A file replaced in a browser: the folders the game keeps files in (/save)
// are a copy in memory of IndexedDB, the browser's lasting storage for the
// page (emscripten's IDBFS), and only a sync writes a change there. So
// every store is written through at once, and a record survives a reload
// or a closed tab. The sync runs in the background (IndexedDB answers
// later); kept_files_web.js queues one that is asked for while another runs.
#include "platform/common/file_stored.h"

#include <emscripten.h>

namespace platform {

void FileStored(const std::string& path) {
    EM_ASM({ Module["nikuKeepFiles"](UTF8ToString($0)); }, path.c_str());
}

}  // namespace platform
