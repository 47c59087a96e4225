// The MPEG audio frame walk over an MP3 file's bytes (mp3_frames.cpp).
#ifndef NIKU_PLATFORM_SDL_SOUND_MP3_FRAMES_H
#define NIKU_PLATFORM_SDL_SOUND_MP3_FRAMES_H

#include <cstddef>
#include <optional>
#include <vector>

namespace sdl {

// Where the MPEG audio frames of an MP3 file lie, from the first frame (after
// an ID3v2 tag) to the end of the last whole one; whatever follows them (a
// tag, other data) is outside.
struct Mp3Frames {
    std::size_t begin = 0;  // offset of the first frame
    std::size_t end = 0;    // offset just past the last frame (the file's end for free-format frames)
};

// The frames of the file; nothing when no frame starts where the audio should
// (not an MP3) or the last frame is cut short (a truncated file).
std::optional<Mp3Frames> FindMp3Frames(const std::vector<unsigned char>& bytes);

}  // namespace sdl

#endif
