// The MPEG audio frame walk: where an MP3 file's frames lie, found from the
// frame headers alone, so that only the frames reach the decoder and a file
// cut short is known before it is decoded. The fuzz target mp3_frames feeds
// it whatever bytes it likes.
#include "platform/sdl/sound/mp3_frames.h"

namespace sdl {

std::optional<Mp3Frames> FindMp3Frames(const std::vector<unsigned char>& bytes) {
    size_t position = 0;
    const size_t size = bytes.size();
    // An ID3v2 tag first: 10 bytes of header, then a 28-bit "syncsafe" size.
    if (size >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
        size_t tag = (static_cast<size_t>(bytes[6] & 0x7F) << 21) | (static_cast<size_t>(bytes[7] & 0x7F) << 14) |
                     (static_cast<size_t>(bytes[8] & 0x7F) << 7) | static_cast<size_t>(bytes[9] & 0x7F);
        position = 10 + tag + ((bytes[5] & 0x10) != 0 ? 10 : 0);
    }
    // Some encoders pad the tag with more zeros than it counts.
    while (position < size && bytes[position] == 0) {
        ++position;
    }
    const size_t begin = position;
    // Bit rates (kbit/s) by [MPEG-1?][layer 1..3][index], sample rates by [version][index].
    static const int bitRates[2][3][16] = {
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}},
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}}};
    static const int sampleRates[4][3] = {
        {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    while (position + 4 <= size) {
        const unsigned char* h = &bytes[position];
        int version = (h[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        int layer = 4 - ((h[1] >> 1) & 3);  // 1..3 (4: reserved)
        int bitRateIndex = h[2] >> 4;
        int sampleRateIndex = (h[2] >> 2) & 3;
        int padding = (h[2] >> 1) & 1;
        if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0 || version == 1 || layer == 4 || bitRateIndex == 15 ||
            sampleRateIndex == 3) {
            break;  // not a frame: a trailing tag, or other data
        }
        if (bitRateIndex == 0) {
            // Free format: the frames' length is not written down. The rest
            // goes to the decoder as it is.
            return Mp3Frames{begin, size};
        }
        int mpeg1 = version == 3 ? 1 : 0;
        long bitRate = bitRates[mpeg1][layer - 1][bitRateIndex] * 1000L;
        long sampleRate = sampleRates[version][sampleRateIndex];
        long length = 0;
        if (layer == 1) {
            length = (12 * bitRate / sampleRate + padding) * 4;
        } else if (layer == 3 && mpeg1 == 0) {
            length = 72 * bitRate / sampleRate + padding;
        } else {
            length = 144 * bitRate / sampleRate + padding;
        }
        if (position + static_cast<size_t>(length) > size) {
            return std::nullopt;  // the last frame is cut short
        }
        position += static_cast<size_t>(length);
    }
    if (position == begin) {
        return std::nullopt;  // no frame where the audio should start: not an MP3
    }
    return Mp3Frames{begin, position};
}

}  // namespace sdl
