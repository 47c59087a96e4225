// The chunk walk that keeps truncated PNG files from the decoder, and the
// look at the header that keeps pictures of gigabytes from it.
#include "platform/sdl/draw/png_chunks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    sdl::PngSizeWithinLimits(bytes);
    if (sdl::PngChunksComplete(bytes)) {
        // The walk stops at the end chunk: what follows it changes nothing.
        bytes.push_back(0);
        if (!sdl::PngChunksComplete(bytes)) {
            std::abort();
        }
    }
    return 0;
}
