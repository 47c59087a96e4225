// Sounds: MP3 files played by SDL2_mixer. An effect is decoded whole into a
// chunk at load and played on the mixer's channels; each sound handle owns
// up to bufferCount (the game passes 3) instances at once, and a start
// beyond that stops the instance started first and starts it again from the
// beginning. A file of StreamedBytes or more (a music track, 20 s to a
// minute) is SDL2_mixer's music instead: read at load, decoded as it plays,
// so that start-up never waits for a decode; one track plays at a time, and
// starting it again starts it from the beginning. Play mode 3 loops either
// without a gap (the decoder wraps from the last sample to the first).
//
// No audio device: the mixer is reopened on SDL's "dummy" driver, so the game
// runs silent and its loads still give handles.
//
// Every sound plays at a quarter of its level; the limiter at the end of the
// mix (limiter.cpp) brings the sum back up without letting it clip.
#include "platform/sdl/sound/sound.h"

#include "platform/common/report.h"
#include "platform/sdl/files/files.h"
#include "platform/sdl/sound/limiter.h"
#include "platform/sdl/sound/mp3_frames.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>

namespace sdl {
namespace {

// One loaded sound (a handle).
struct Sound {
    int maxInstances = 3;          // instances allowed at once (bufferCount)
    Mix_Chunk* chunk = nullptr;    // an effect's samples (null for a track)
    Mix_Music* music = nullptr;    // a track, decoded as it plays (null for an effect)
    SDL_RWops* stream = nullptr;   // what the track is read from: `bytes`
    std::vector<Uint8> bytes;      // the track's MPEG audio frames
    std::deque<int> channels;      // channels playing an effect's instances, oldest first
};

// The sound subsystem's state.
struct SoundState {
    bool open = false;                           // Mix_OpenAudio succeeded
    std::string driver;                          // the audio driver in use
    std::vector<std::unique_ptr<Sound>> sounds;  // sound handle -> sound
    const Sound* track = nullptr;                // the track started last (the mixer plays one at a time)
    int volume = MIX_MAX_VOLUME;                 // every chunk's and the music's volume (headroom for the limiter)
};

SoundState sound;

Sound* Find(int handle) {
    if (handle < 0 || static_cast<size_t>(handle) >= sound.sounds.size()) {
        return nullptr;
    }
    return sound.sounds[static_cast<size_t>(handle)].get();
}

bool TrackPlaying(const Sound& item) {
    return item.music != nullptr && sound.track == &item && Mix_PlayingMusic() != 0;
}

// Drops channels whose instance has ended (or that play something else now).
void Prune(Sound& item) {
    std::erase_if(item.channels, [&](int channel) {
        return Mix_Playing(channel) == 0 || Mix_GetChunk(channel) != item.chunk;
    });
}

// Starts one more instance of an effect.
int StartInstance(Sound& item, int loops) {
    Prune(item);
    if (static_cast<int>(item.channels.size()) >= item.maxInstances && !item.channels.empty()) {
        // The instance started first starts again from the beginning.
        int oldest = item.channels.front();
        item.channels.pop_front();
        Mix_HaltChannel(oldest);
        if (Mix_PlayChannel(oldest, item.chunk, loops) == oldest) {
            item.channels.push_back(oldest);
            return 0;
        }
        return -1;
    }
    int channel = Mix_PlayChannel(-1, item.chunk, loops);
    if (channel < 0) {
        // Every channel is busy: add some and try again.
        Mix_AllocateChannels(Mix_AllocateChannels(-1) + 16);
        channel = Mix_PlayChannel(-1, item.chunk, loops);
    }
    if (channel < 0) {
        return -1;
    }
    item.channels.push_back(channel);
    return 0;
}

// The streams stay ours (SDL_mixer is not asked to free them): on some
// failures it returns without freeing a stream it was given.
Mix_Chunk* Decode(const std::vector<Uint8>& bytes) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
    SDL_RWclose(stream);
    if (chunk != nullptr && chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        return nullptr;
    }
    Mix_VolumeChunk(chunk, sound.volume);  // (nothing for null)
    return chunk;
}

void Free(Sound& item) {
    Mix_FreeChunk(item.chunk);  // (each does nothing for null)
    Mix_FreeMusic(item.music);  // (halted first when it plays)
    if (item.stream != nullptr) {
        SDL_RWclose(item.stream);
    }
}

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
        return true;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

bool StartSound(std::string& reason) {
    Mix_Init(MIX_INIT_MP3);
    QuietenAudioLibrary();
    if (!OpenMixer()) {
        // No device (a server, a container, CI): run silent on the dummy driver.
        platform::ReportLine(std::string("no audio device (") + SDL_GetError() + "): running silent");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenMixer()) {
            reason = std::string("cannot open audio, not even the dummy driver: ") + Mix_GetError();
            return false;
        }
    }
    sound.open = true;
    sound.volume = StartLimiter() ? MixHeadroomVolume : MIX_MAX_VOLUME;
    Mix_VolumeMusic(sound.volume);
    const char* driver = SDL_GetCurrentAudioDriver();
    sound.driver = driver != nullptr ? driver : "";
    Mix_AllocateChannels(32);
    return true;
}

void ReleaseSounds() {
    if (sound.open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& item : sound.sounds) {
        Free(*item);
    }
    sound.sounds.clear();
    sound.track = nullptr;
}

void EndSound() {
    ReleaseSounds();
    if (sound.open) {
        Mix_CloseAudio();
        sound.open = false;
    }
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SoundInstanceCount(int handle) {
    Sound* item = Find(handle);
    if (item == nullptr) {
        return 0;
    }
    if (item->music != nullptr) {
        return TrackPlaying(*item) ? 1 : 0;
    }
    Prune(*item);
    return static_cast<int>(item->channels.size());
}

std::vector<int> SoundInstanceChannels(int handle) {
    Sound* item = Find(handle);
    if (item == nullptr || item->chunk == nullptr) {
        return {};
    }
    Prune(*item);
    return std::vector<int>(item->channels.begin(), item->channels.end());
}

long SoundSampleFrames(int handle) {
    Sound* item = Find(handle);
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (item == nullptr || Mix_QuerySpec(&rate, &format, &channels) == 0) {
        return 0;
    }
    if (item->music != nullptr) {
        return std::lround(Mix_MusicDuration(item->music) * rate);
    }
    long bytesPerFrame = static_cast<long>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return bytesPerFrame > 0 ? static_cast<long>(item->chunk->alen) / bytesPerFrame : 0;
}

int MixerRate() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&rate, &format, &channels) != 0 ? rate : 0;
}

bool SoundStreams(int handle) {
    Sound* item = Find(handle);
    return item != nullptr && item->music != nullptr;
}

const char* SoundDriverName() {
    return sound.driver.c_str();
}

int LoadSound(const std::string& file, int bufferCount) {
    if (!sound.open) {
        return -1;
    }
    auto item = std::make_unique<Sound>();
    if (!ReadWholeFile(file, item->bytes) || item->bytes.empty()) {
        return platform::ReportNotLoaded(file, "missing, unreadable or empty");
    }
    const std::optional<Mp3Frames> frames = FindMp3Frames(item->bytes);
    if (!frames) {
        return platform::ReportNotLoaded(file, "not an MP3, or cut short");
    }
    // Only the audio frames reach the decoder: SDL_mixer's readers of the
    // tags around them are not safe against a damaged tag.
    std::vector<Uint8>& bytes = item->bytes;
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(frames->end), bytes.end());
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(frames->begin));
    item->maxInstances = std::clamp(bufferCount, 1, 16);
    if (static_cast<long>(bytes.size()) >= StreamedBytes) {
        item->stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        item->music = item->stream != nullptr ? Mix_LoadMUSType_RW(item->stream, MUS_MP3, 0) : nullptr;
    } else {
        item->chunk = Decode(bytes);
        item->bytes = std::vector<Uint8>{};
    }
    if (item->chunk == nullptr && item->music == nullptr) {
        Free(*item);
        return platform::ReportNotLoaded(file, std::string("cannot be decoded: ") + Mix_GetError());
    }
    sound.sounds.push_back(std::move(item));
    return static_cast<int>(sound.sounds.size() - 1);
}

int PlaySound(int handle, bool loop) {
    Sound* item = Find(handle);
    if (item == nullptr) {
        return -1;
    }
    if (item->music == nullptr) {
        return StartInstance(*item, loop ? -1 : 0);
    }
    sound.track = item;
    return Mix_PlayMusic(item->music, loop ? -1 : 1) == 0 ? 0 : -1;
}

int StopSound(int handle) {
    Sound* item = Find(handle);
    if (item == nullptr) {
        return -1;
    }
    if (TrackPlaying(*item)) {
        Mix_HaltMusic();
    }
    if (item->chunk != nullptr) {
        Prune(*item);
        for (int channel : item->channels) {
            Mix_HaltChannel(channel);
        }
    }
    item->channels.clear();
    return 0;
}

}  // namespace sdl
