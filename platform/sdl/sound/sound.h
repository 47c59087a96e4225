// Sound: MP3 files decoded by SDL2_mixer and played on its channels, the
// mix's headroom and limiter, and the mute. Calls nothing above it; below
// it only the kept settings (files/), where the mute is remembered.
//
// State, one object a file:
//   sound.cpp    the mixer, the sounds and their instances, the decoder thread
//                (or the browser's decodes)
//   mute.cpp     the mute and the master volume it replaced
//   limiter.cpp  the limiter's gain
#ifndef NIKU_PLATFORM_SDL_SOUND_SOUND_H
#define NIKU_PLATFORM_SDL_SOUND_SOUND_H

#include <string>
#include <vector>

namespace sdl {

// ---- sound.cpp ------------------------------------------------------------

// Opens the audio device (or SDL's dummy driver when there is none); false
// with the reason only when even that fails.
bool StartSound(std::string& reason);
// Stops the decoder thread, frees every sound and closes the mixer.
void EndSound();
// Decodes the MP3 file (a path to open) into a sound handle with up to
// bufferCount instances at once, or -1 when it is missing, not an MP3 or
// cut short, or the mixer is not open.
int LoadSound(const std::string& file, int bufferCount);
// Starts the sound from its beginning, once or looped; a start beyond its
// instances restarts the oldest; -1 for an unknown handle.
int PlaySound(int handle, bool loop);
// Stops every instance of the sound; -1 for an unknown handle.
int StopSound(int handle);
// Stops every sound and the background decoder and frees them all; the mixer
// stays open and handles start from 0 again.
void ReleaseSounds();
// Takes in the sounds the browser has decoded since the last call, starting
// a play asked for meanwhile (called once a frame); nothing where a thread of
// ours decodes or everything decodes at load.
void FinishDecodes();

// Files at least this large (music tracks) are decoded on the background
// thread, so that start-up does not wait for them; smaller ones (effects)
// are decoded at once.
constexpr long BackgroundDecodeBytes = 128 * 1024;
// Instances of the sound playing now (0 for -1 and unknown handles).
int SoundInstanceCount(int sound);
// The channels playing the sound's instances, the oldest first.
std::vector<int> SoundInstanceChannels(int sound);
// Sample frames of the decoded sound at the mixer's rate (0 until decoded).
long SoundSampleFrames(int sound);
// The mixer's sample rate.
int MixerRate();
// Waits up to the given milliseconds until the sound is decoded (or found
// broken); true when it is ready to play.
bool WaitForSoundReady(int sound, int timeoutMilliseconds);
// True when the sound is being decoded in the background.
bool SoundDecodesInBackground(int sound);
// The name of the audio driver in use ("dummy" when there was no device).
const char* SoundDriverName();

// ---- decode_<where>.cpp ---------------------------------------------------

// True where large sounds may be decoded on a background thread
// (decode_on_thread.cpp) or by the browser (decode_in_browser.cpp); false
// where every sound is decoded as it loads.
bool BackgroundDecoding();
// True where the browser decodes them (decode_in_browser.cpp): the functions
// below do the work there, and nothing elsewhere.
bool BrowserDecodes();
// Starts the browser decoding the MP3 file in `data` for `handle`, into
// 16-bit samples of two channels at `rate` frames a second.
void StartBrowserDecode(int handle, const unsigned char* data, long size, int rate);
// The bytes of the samples the browser decoded for `handle` once it is done:
// -1 while it decodes, 0 when it failed.
long BrowserDecodedBytes(int handle);
// Copies the next slice of those samples to their place in `out` (which
// holds BrowserDecodedBytes); true once the last is copied and they are
// forgotten.
bool TakeBrowserDecoded(int handle, unsigned char* out);

// ---- quiet_<library>_<target>.cpp ----------------------------------------

// Keeps the system's audio library from printing messages of its own when
// there is no device (the one line the platform prints says what matters);
// called before the audio device is opened. Nothing to do where the library
// keeps quiet.
void QuietenAudioLibrary();

// ---- mute.cpp -------------------------------------------------------------

// Applies the mute kept in the settings (after the mixer is open).
void StartMute();
// Mutes or unmutes every sound at once, and keeps the choice in the settings.
void ToggleMute();
// Gives the mixer back its own volume (before it closes).
void EndMute();
// True while the sound is muted.
bool SoundMuted();

}  // namespace sdl

#endif
