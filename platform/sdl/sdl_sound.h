// The SDL backend's sounds, as the rest of the backend and the test hooks
// (sdl_testing.h) see them.
#ifndef NIKU_PLATFORM_SDL_SDL_SOUND_H
#define NIKU_PLATFORM_SDL_SDL_SOUND_H

#include <vector>

namespace sdl {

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
// False when the bytes hold MPEG audio frames whose last frame is cut short
// (a truncated file); true for whole streams and for data it cannot walk.
bool Mp3FramesComplete(const std::vector<unsigned char>& bytes);
// The name of the audio driver in use ("dummy" when there was no device).
const char* SoundDriverName();

}  // namespace sdl

#endif
