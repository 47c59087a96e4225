// RIFF/WAVE writer: 16-bit little-endian PCM, two channels.
#include "tools/synth/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace synth {
namespace {

// Shifting out the lowest byte first gives little-endian output on any host: 0x1234 in 2 bytes is
// written as 34 12.
void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool WriteWav(const Audio& audio, const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    // The left channel sets the length, so the right one must hold at least as many samples.
    const auto frames = static_cast<std::uint32_t>(audio.left.size());
    const std::uint32_t dataBytes = frames * 4;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    Put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2);                                          // PCM
    Put(out, 2, 2);                                          // channels
    Put(out, static_cast<std::uint32_t>(audio.rate), 4);
    Put(out, static_cast<std::uint32_t>(audio.rate) * 4, 4);  // bytes a second
    Put(out, 4, 2);                                          // bytes a frame
    Put(out, 16, 2);                                         // bits a sample
    out.write("data", 4);
    Put(out, dataBytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        for (const float sample : {audio.left[i], audio.right[i]}) {
            // Clamping comes before scaling because a louder sample would not fit in 16 bits; full
            // scale becomes 32767 or -32767.
            const long v = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
            // Widening a negative sample sets the upper bits, and the mask keeps the low 16: -1
            // becomes 0xFFFF.
            Put(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xFFFF, 2);
        }
    }
    if (!out) {
        error = "write failed: " + path;
        return false;
    }
    return true;
}

}  // namespace synth
