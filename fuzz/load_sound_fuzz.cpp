// A whole sound file through the real backend: the frame walk, SDL_mixer's
// decoding, a play and a stop. Every sound is released after each input.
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
    fuzz::WriteInputFile("fuzz.mp3", data, size);
    const int sound = LoadSoundFile("fuzz.mp3", 3, -1);
    if (sound != -1) {
        if (sound != 0) {
            std::abort();  // the first handle after a release
        }
        PlaySoundHandle(sound, PlayModeOnce, 1);
        PlaySoundHandle(sound, PlayModeLoop, 1);
        StopSoundHandle(sound);
    }
    platform::sdl_testing::ReleasePicturesAndSounds();
    return 0;
}
