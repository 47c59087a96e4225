// A whole picture file through the real backend: the chunk walk, SDL_image's
// decoding, the conversion and the draws at its own size, stretched and
// mirrored. Every picture is released after each input.
#include "fuzz/headless_platform.h"
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz::StartHeadlessPlatform();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInputFile("fuzz.png", data, size);
    const int picture = LoadImageFile("fuzz.png", 0);
    if (picture != -1) {
        if (picture != 1) {
            std::abort();  // the first handle after a release
        }
        DrawImageAt(0, 0, picture, 1);
        DrawImageAt(-3, 5, picture, 0);
        DrawImageStretched(10, 10, 85, 85, picture, 1);     // an item's size
        DrawImageStretched(150, 150, 0, 0, picture, 1);     // mirrored both ways
        DrawImageStretched(-20, 0, 1400, 900, picture, 0);  // too large to keep a copy of
    }
    platform::sdl_testing::ReleasePicturesAndSounds();
    return 0;
}
