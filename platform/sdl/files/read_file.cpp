// Whole files read through SDL, whose file functions take UTF-8 paths on
// every system (on Windows they go through the wide-character API, where the
// C library's would take the ANSI code page and miss 素材/ and 音楽/).
#include "platform/sdl/files/files.h"

#include <SDL_rwops.h>

namespace sdl {

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
    bytes.clear();
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    const Sint64 size = SDL_RWsize(file);
    bool read = size >= 0 && size <= MaxReadBytes;
    if (read) {
        bytes.resize(static_cast<std::size_t>(size));
        read = size == 0 || SDL_RWread(file, bytes.data(), 1, bytes.size()) == bytes.size();
    }
    SDL_RWclose(file);
    if (!read) {
        bytes.clear();
    }
    return read;
}

}  // namespace sdl
