// The SDL backend's sounds, as the rest of the backend and the test hooks
// (sdl_testing.h) see them.
#ifndef NIKU_PLATFORM_SDL_SDL_SOUND_H
#define NIKU_PLATFORM_SDL_SDL_SOUND_H

#include <cstddef>
#include <optional>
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
// Where the MPEG audio frames of an MP3 file lie, from the first frame (after
// an ID3v2 tag) to the end of the last whole one; whatever follows them (a
// tag, other data) is outside.
struct Mp3Frames {
    size_t begin = 0;  // offset of the first frame
    size_t end = 0;    // offset just past the last frame (the file's end for free-format frames)
};
// The frames of the file; nothing when no frame starts where the audio should
// (not an MP3) or the last frame is cut short (a truncated file).
std::optional<Mp3Frames> FindMp3Frames(const std::vector<unsigned char>& bytes);
// Stops every sound and the background decoder and frees them all; the mixer
// stays open and handles start from 0 again.
void ReleaseSounds();
// The name of the audio driver in use ("dummy" when there was no device).
const char* SoundDriverName();

}  // namespace sdl

#endif
