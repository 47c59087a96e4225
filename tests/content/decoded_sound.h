// An MP3 of the game folder decoded the way the game decodes it
// (SDL_mixer, here on SDL's dummy audio driver) into 16-bit stereo frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecodedSound {
    bool ok = false;
    std::string error;
    std::vector<std::int16_t> left;
    std::vector<std::int16_t> right;
};

constexpr int kDecodeRate = 44100;

DecodedSound DecodeSound(const std::string& path);
