// The last stage of the mix: headroom and a limiter. Every sound is mixed
// at a quarter of its level (MixHeadroomVolume), so that even the loudest
// pile-up the game can start (the play track, three misses and the two
// other effects at once) adds up far below the point where SDL's mixer
// clips; the limiter brings the mix back to full level and, where that would
// rise above its ceiling, turns the whole mix down for a moment instead.
#ifndef NIKU_PLATFORM_SDL_SOUND_LIMITER_H
#define NIKU_PLATFORM_SDL_SOUND_LIMITER_H

#include <SDL_mixer.h>

namespace sdl {

// The volume every chunk and the music are given (Mix_VolumeChunk, Mix_VolumeMusic).
constexpr int MixHeadroomVolume = MIX_MAX_VOLUME / 4;
// The level the limited mix never exceeds, as a part of full scale (-1.5 dBFS).
constexpr double LimiterCeiling = 0.84;

// Installs the limiter as the mixer's post-mix stage, for the open mixer's
// rate, format and channels; true when installed. Without it (a mixer that
// is not 16-bit) chunks keep their full volume.
bool StartLimiter();

}  // namespace sdl

#endif
