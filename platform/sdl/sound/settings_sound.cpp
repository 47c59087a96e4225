// The sound while the settings screen is open: the game's sounds paused
// where they are (the game stands still), and a short sample effect of our
// own, a rising two-tone chime made here, played at each change of the
// effects' volume so that the player hears the new level.
#include "platform/sdl/sound/sound.h"

#include <SDL_mixer.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace sdl {
namespace {

// The sample effect as the mixer plays it (made once the mixer is open).
struct SampleState {
    std::vector<Sint16> samples;  // interleaved, in the mixer's rate and channels
    Mix_Chunk* chunk = nullptr;
    int channel = -1;             // the channel it last played on
};

SampleState sample;

// Makes the chime for the mixer's format: 120 ms, two tones of a fifth,
// faded in and out so that it does not click. Null when the mixer is closed
// or does not mix 16-bit samples.
Mix_Chunk* MakeSample() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) {
        return nullptr;
    }
    const int frames = rate * 120 / 1000;
    sample.samples.assign(static_cast<size_t>(frames * channels), 0);
    for (int frame = 0; frame < frames; ++frame) {
        const double t = static_cast<double>(frame) / rate;
        const double hz = frame < frames / 2 ? 880.0 : 1320.0;
        const double edge = std::fmin(1.0, std::fmin(frame, frames - frame) / (rate * 0.005));
        const auto value = static_cast<Sint16>(9000.0 * edge * std::sin(2.0 * std::numbers::pi * hz * t));
        for (int channel = 0; channel < channels; ++channel) {
            sample.samples[static_cast<size_t>(frame * channels + channel)] = value;
        }
    }
    return Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sample.samples.data()),
                             static_cast<Uint32>(sample.samples.size() * sizeof(Sint16)));
}

}  // namespace

void PauseGameSound(bool paused) {
    if (!paused && sample.channel >= 0) {
        Mix_HaltChannel(sample.channel);
        sample.channel = -1;
    }
    PauseSoundForSettings(paused);
}

void PlayEffectSample() {
    if (sample.chunk == nullptr) {
        sample.chunk = MakeSample();
    }
    if (sample.chunk != nullptr) {
        if (sample.channel >= 0) {
            Mix_HaltChannel(sample.channel);
        }
        sample.channel = Mix_PlayChannel(-1, sample.chunk, 0);
    }
}

void EndEffectSample() {
    Mix_FreeChunk(sample.chunk);
    sample = SampleState{};
}

}  // namespace sdl
