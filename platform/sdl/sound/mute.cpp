// The mute and the two volumes. The music and the effects each have a
// volume of 0 to 10 (10 their own level), kept as the "music" and "effects"
// lines of settings.txt; M silences every sound on top of them, and M again
// brings them back, without stopping or restarting anything (what plays goes
// on playing, unheard). The mute outlives the run as the "mute" line,
// written at each M.
//
// The effects play on the mixer's channels, whose master volume scales them
// all, and the tracks as its music, which has a volume of its own: the
// music's level set when the mixer opened is scaled by the music's volume.
#include "platform/sdl/files/files.h"
#include "platform/sdl/sound/sound.h"

#include <SDL_mixer.h>

#include <algorithm>

namespace sdl {
namespace {

// The mute and the volumes as the platform holds them.
struct MuteState {
    bool muted = false;                // every sound is silenced now
    int music = VolumeSteps;           // the music's volume, 0 to VolumeSteps
    int effects = VolumeSteps;         // the effects'
    int musicLevel = MIX_MAX_VOLUME;   // the music's own level (the mixer's when it opened)
    int masterLevel = MIX_MAX_VOLUME;  // the channels' master volume when it opened
};

MuteState mute;

// Gives the mixer the volumes the state says.
void Apply() {
    Mix_MasterVolume(mute.muted ? 0 : mute.masterLevel * mute.effects / VolumeSteps);
    Mix_VolumeMusic(mute.muted ? 0 : mute.musicLevel * mute.music / VolumeSteps);
}

}  // namespace

void StartMute() {
    mute = MuteState{};
    mute.musicLevel = Mix_VolumeMusic(-1);
    mute.masterLevel = Mix_MasterVolume(-1);
    const Settings& settings = KeptSettings();
    mute.muted = settings.muted;
    mute.music = settings.music;
    mute.effects = settings.effects;
    Apply();
}

void ToggleMute() {
    mute.muted = !mute.muted;
    Apply();
    KeptSettings().muted = mute.muted;
    StoreKeptSettings();
}

void SetVolumes(int music, int effects) {
    mute.music = std::clamp(music, 0, VolumeSteps);
    mute.effects = std::clamp(effects, 0, VolumeSteps);
    Apply();
}

void EndMute() {
    Mix_MasterVolume(mute.masterLevel);
    Mix_VolumeMusic(mute.musicLevel);
}

bool SoundMuted() {
    return mute.muted;
}

}  // namespace sdl
