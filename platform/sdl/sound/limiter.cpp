// The limiter: makes up the headroom the chunks were mixed with, and holds
// the mix under its ceiling. The gain falls at once to whatever keeps the
// loudest channel of a frame at the ceiling and recovers with a time
// constant of ReleaseSeconds; while nothing reaches the ceiling it is 1 and
// the mix passes through at full level (within the rounding of the headroom).
#include "platform/sdl/sound/limiter.h"

#include <algorithm>
#include <cmath>

namespace sdl {
namespace {

constexpr double ReleaseSeconds = 0.08;
constexpr double Makeup = static_cast<double>(MIX_MAX_VOLUME) / MixHeadroomVolume;

// State of the post-mix stage; touched only on the audio thread once installed.
struct LimiterState {
    int channels = 2;        // interleaved channels of the mix
    double recovery = 0.0;   // the part of the distance to 1 the gain keeps per frame
    double gain = 1.0;       // the gain in force
};

LimiterState limiter;

// SDL's mixer scaled each sample to a quarter and cut off the fraction
// (towards zero); the middle of what it could have been is the best guess.
double Restore(Sint16 sample) {
    const double middle = (Makeup - 1.0) / 2.0;
    const double value = sample * Makeup + (sample > 0 ? middle : sample < 0 ? -middle : 0.0);
    return value / 32768.0;
}

void SDLCALL Limit(void* /*data*/, Uint8* stream, int length) {
    auto* samples = reinterpret_cast<Sint16*>(stream);
    const int channels = std::max(1, limiter.channels);
    const int frames = length / static_cast<int>(sizeof(Sint16)) / channels;
    double frame[8];
    for (int f = 0; f < frames; ++f) {
        Sint16* at = samples + f * channels;
        double loudest = 0.0;
        for (int c = 0; c < channels && c < 8; ++c) {
            frame[c] = Restore(at[c]);
            loudest = std::max(loudest, std::abs(frame[c]));
        }
        const double wanted = loudest > LimiterCeiling ? LimiterCeiling / loudest : 1.0;
        const double recovered = 1.0 - (1.0 - limiter.gain) * limiter.recovery;
        limiter.gain = std::min(wanted, recovered);
        for (int c = 0; c < channels && c < 8; ++c) {
            at[c] = static_cast<Sint16>(std::lround(frame[c] * limiter.gain * 32767.0));
        }
    }
}

}  // namespace

bool StartLimiter() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || rate <= 0 ||
        channels < 1 || channels > 8) {
        Mix_SetPostMix(nullptr, nullptr);
        return false;
    }
    limiter.channels = channels;
    limiter.recovery = std::exp(-1.0 / (ReleaseSeconds * rate));
    limiter.gain = 1.0;
    Mix_SetPostMix(Limit, nullptr);
    return true;
}

}  // namespace sdl
