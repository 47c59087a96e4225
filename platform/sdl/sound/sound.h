// Sound: MP3 files played by SDL2_mixer, effects as chunks on its channels
// and music tracks streamed, the mix's headroom and limiter, and the mute. Calls nothing above it; below
// it only the kept settings (files/), where the mute is remembered.
//
// State, one object a file:
//   sound.cpp    the mixer, the sounds and their instances, the track playing
//   mute.cpp     the mute and the music's and effects' volumes
//   limiter.cpp  the limiter's gain
//   pause.cpp    why every sound is paused now (the background, the settings screen)
//   settings_sound.cpp  the settings screen's sample effect
#ifndef NIKU_PLATFORM_SDL_SOUND_SOUND_H
#define NIKU_PLATFORM_SDL_SOUND_SOUND_H

#include <string>
#include <vector>

namespace sdl {

// ---- sound.cpp ------------------------------------------------------------

// Opens the audio device (or SDL's dummy driver when there is none); false
// with the reason only when even that fails.
bool StartSound(std::string& reason);
// Frees every sound and closes the mixer.
void EndSound();
// Loads the MP3 file (a path to open) as a sound handle with up to
// bufferCount instances at once (a streamed track: one), or -1 when it is
// missing, not an MP3 or cut short, or the mixer is not open.
int LoadSound(const std::string& file, int bufferCount);
// Starts the sound from its beginning, once or looped; a start beyond its
// instances restarts the oldest; -1 for an unknown handle.
int PlaySound(int handle, bool loop);
// Stops every instance of the sound; -1 for an unknown handle.
int StopSound(int handle);
// Stops every sound and frees them all; the mixer stays open and handles
// start from 0 again.
void ReleaseSounds();
// Files at least this large (music tracks) are streamed: decoded as they
// play; smaller ones (effects) are decoded whole as they load.
constexpr long StreamedBytes = 128 * 1024;
// Instances of the sound playing now (0 for -1 and unknown handles).
int SoundInstanceCount(int sound);
// The channels playing the sound's instances, the oldest first.
std::vector<int> SoundInstanceChannels(int sound);
// Sample frames of the sound at the mixer's rate.
long SoundSampleFrames(int sound);
// The mixer's sample rate.
int MixerRate();
// True when the sound is a streamed track.
bool SoundStreams(int sound);
// The name of the audio driver in use ("dummy" when there was no device).
const char* SoundDriverName();

// ---- quiet_<library>_<target>.cpp ----------------------------------------

// Keeps the system's audio library from printing messages of its own when
// there is no device (the one line the platform prints says what matters);
// called before the audio device is opened. Nothing to do where the library
// keeps quiet.
void QuietenAudioLibrary();

// ---- mute.cpp -------------------------------------------------------------

// Applies the mute and the volumes kept in the settings (after the mixer is open).
void StartMute();
// Mutes or unmutes every sound at once, and keeps the choice in the settings.
void ToggleMute();
// Sets the music's and the effects' volumes (0 to VolumeSteps), heard at
// once (silent still while muted); the caller keeps them in the settings.
void SetVolumes(int music, int effects);
// Gives the mixer back its own volume (before it closes).
void EndMute();
// True while the sound is muted.
bool SoundMuted();

// ---- pause.cpp ------------------------------------------------------------

// Pauses every sound where it is while the game stands still in the
// background (true), and lets it go on from there (false) unless the
// settings screen still holds it.
void PauseSound(bool paused);
// The same for the settings screen: every sound pauses while it is open.
void PauseSoundForSettings(bool paused);

// ---- settings_sound.cpp ---------------------------------------------------

// Pauses every sound playing (the music and the effects) where it is, or
// lets them go on; a sample effect still playing stops first.
void PauseGameSound(bool paused);
// Plays a short sample effect at the effects' volume (a fresh start cuts
// the one before).
void PlayEffectSample();
// Frees the sample effect (before the mixer closes).
void EndEffectSample();

}  // namespace sdl

#endif
