// The mute: M silences every sound, music and effects alike, and M again
// brings them back, without stopping or restarting anything (what plays goes
// on playing, unheard). The choice outlives the run as the "mute" line of
// settings.txt, written at each M.
//
// The effects play on the mixer's channels, whose master volume silences
// them all, and the tracks as its music, which has a volume of its own:
// muting remembers both volumes it found and unmuting puts them back, so
// whatever levels the sounds have are kept.
#include "platform/sdl/files/files.h"
#include "platform/sdl/sound/sound.h"

#include <SDL_mixer.h>

namespace sdl {
namespace {

// The mute as the platform holds it.
struct MuteState {
    bool muted = false;                 // every sound is silenced now
    int volumeBefore = MIX_MAX_VOLUME;  // the mixer's master volume when muting began
    int musicBefore = MIX_MAX_VOLUME;   // and the music's
};

MuteState mute;

void Apply(bool muted) {
    if (muted == mute.muted) {
        return;
    }
    if (muted) {
        mute.volumeBefore = Mix_MasterVolume(0);
        mute.musicBefore = Mix_VolumeMusic(0);
    } else {
        Mix_MasterVolume(mute.volumeBefore);
        Mix_VolumeMusic(mute.musicBefore);
    }
    mute.muted = muted;
}

}  // namespace

void StartMute() {
    mute = MuteState{};
    Apply(KeptSettings().muted);
}

void ToggleMute() {
    Apply(!mute.muted);
    KeptSettings().muted = mute.muted;
    StoreKeptSettings();
}

void EndMute() {
    Apply(false);
}

bool SoundMuted() {
    return mute.muted;
}

}  // namespace sdl
