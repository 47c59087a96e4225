// The PNG chunk walk: whether a PNG file is whole and of a size a game's
// picture can have, from its chunk headers alone, before the decoder sees
// it. The fuzz target png_chunks feeds it whatever bytes it likes.
#include "platform/sdl/draw/png_chunks.h"

#include <cstring>

namespace sdl {

// A truncated file fails here, before the decoder sees it (and prints
// complaints of its own).
bool PngChunksComplete(const std::vector<unsigned char>& bytes) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) {
        return false;
    }
    size_t position = 8;
    // Each chunk: a 4-byte big-endian length, a 4-byte type, the data, a CRC.
    while (position + 12 <= bytes.size()) {
        const unsigned char* chunk = &bytes[position];
        const size_t length = (static_cast<size_t>(chunk[0]) << 24) | (static_cast<size_t>(chunk[1]) << 16) |
                              (static_cast<size_t>(chunk[2]) << 8) | static_cast<size_t>(chunk[3]);
        if (length > bytes.size() - position - 12) {
            return false;
        }
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
            return true;
        }
        position += 12 + length;
    }
    return false;
}

bool PngSizeWithinLimits(const std::vector<unsigned char>& bytes) {
    // The header chunk comes first, right after the 8-byte signature: its
    // length (13), its type, then the width and the height, big-endian.
    if (bytes.size() < 8 + 8 + 8) {
        return false;
    }
    const unsigned char* header = &bytes[8];
    auto number = [](const unsigned char* at) {
        return (static_cast<std::uint32_t>(at[0]) << 24) | (static_cast<std::uint32_t>(at[1]) << 16) |
               (static_cast<std::uint32_t>(at[2]) << 8) | static_cast<std::uint32_t>(at[3]);
    };
    if (number(header) != 13 || std::memcmp(header + 4, "IHDR", 4) != 0) {
        return false;
    }
    const std::uint32_t width = number(header + 8);
    const std::uint32_t height = number(header + 12);
    return width >= 1 && height >= 1 && width <= MaxPictureSide && height <= MaxPictureSide &&
           static_cast<std::uint64_t>(width) * height <= MaxPicturePixels;
}

}  // namespace sdl
