// A game path decoded for the file system, on every system.
#include "platform/common/text_encoding.h"

namespace platform {

std::string DecodeGamePath(std::string_view cp932Path) {
    std::string path = DecodeCp932(cp932Path);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

}  // namespace platform
