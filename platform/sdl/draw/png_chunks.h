// The PNG chunk walk over a file's bytes (png_chunks.cpp).
#ifndef NIKU_PLATFORM_SDL_DRAW_PNG_CHUNKS_H
#define NIKU_PLATFORM_SDL_DRAW_PNG_CHUNKS_H

#include <cstdint>
#include <vector>

namespace sdl {

// Whether the bytes are a PNG whose chunks are all there, up to its end chunk.
bool PngChunksComplete(const std::vector<unsigned char>& bytes);

// The largest picture loaded: a damaged header must not make the decoder ask
// for gigabytes. Each side at most 16384 pixels, 16M pixels in all (64 MB).
constexpr std::uint32_t MaxPictureSide = 16384;
constexpr std::uint64_t MaxPicturePixels = 4096ULL * 4096ULL;
// Whether the PNG's header chunk comes first and gives a size within those.
bool PngSizeWithinLimits(const std::vector<unsigned char>& bytes);

}  // namespace sdl

#endif
