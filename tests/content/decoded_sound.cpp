/*
 * Loads a sound file through SDL_mixer and splits its interleaved 16-bit samples into a left and a
 * right list. The mixer is opened by the first call that succeeds in doing so and stays open for
 * later calls. On failure the result returns with ok still false and the reason in error.
 */
#include "tests/content/decoded_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

DecodedSound DecodeSound(const std::string& path) {
    DecodedSound sound;
    static bool opened = false;
    if (!opened) {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kDecodeRate, AUDIO_S16SYS, 2, 1024) != 0) {
            sound.error = std::string("audio: ") + SDL_GetError();
            return sound;
        }
        Mix_Init(MIX_INIT_MP3);
        opened = true;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        sound.error = path + ": " + Mix_GetError();
        return sound;
    }
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    // alen counts bytes, and a stereo frame takes two 2-byte samples, so 400 bytes make 100
    // frames.
    const std::size_t frames = chunk->alen / 4;
    for (std::size_t i = 0; i < frames; ++i) {
        sound.left.push_back(samples[2 * i]);
        sound.right.push_back(samples[2 * i + 1]);
    }
    Mix_FreeChunk(chunk);
    sound.ok = true;
    return sound;
}
