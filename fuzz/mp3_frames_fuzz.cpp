// The frame walk that keeps truncated MP3 files, and the tags around the
// frames, from the decoder.
#include "platform/sdl/sound/mp3_frames.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    const auto frames = sdl::FindMp3Frames(bytes);
    if (frames) {
        // A non-empty span of the file that starts with a frame's sync.
        if (!(frames->begin < frames->end && frames->end <= size && bytes[frames->begin] == 0xFF)) {
            std::abort();
        }
        // Data that is no frame ends them: what follows it is left out.
        if (frames->end + 4 <= size) {
            bytes.push_back(0xFF);
            const auto longer = sdl::FindMp3Frames(bytes);
            if (!longer || longer->begin != frames->begin || longer->end != frames->end) {
                std::abort();
            }
        }
    }
    return 0;
}
