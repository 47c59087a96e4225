// Sounds: MP3 files decoded by SDL2_mixer into chunks, played on mixer
// channels. Each sound handle owns up to bufferCount (the game passes 3)
// instances at once; a start beyond that stops the instance started first
// and starts it again from the beginning. Play mode 3 loops the chunk
// (Mix_PlayChannel with loops -1, which wraps without a gap).
//
// Start-up stays fast: a file of BackgroundDecodeBytes or more (the music
// tracks, 20 s to a minute) is read and checked at load, but decoded on one
// background thread; a play asked for before the decode is done starts the
// moment it is done (a stop before then cancels it). In a browser, which
// gives the program no threads, the browser's own decoder does that work
// off the page's thread, and its samples are taken in once a frame
// (FinishDecodes). Effects decode at once, and so does everything where
// large sounds cannot be decoded apart (BackgroundDecoding).
//
// No audio device: the mixer is reopened on SDL's "dummy" driver, so the game
// runs silent and its loads still give handles.
//
// Every chunk plays at a quarter of its level; the limiter at the end of the
// mix (limiter.cpp) brings the sum back up without letting it clip.
#include "platform/sdl/sound/sound.h"

#include "platform/common/report.h"
#include "platform/sdl/files/files.h"
#include "platform/sdl/sound/limiter.h"
#include "platform/sdl/sound/mp3_frames.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace sdl {
namespace {

enum class SoundStatus {
    Decoding,  // queued for or being decoded on the background thread
    Ready,     // chunk holds the decoded sound
    Broken,    // the background decode failed: plays nothing
};

// One loaded sound (a handle).
struct Sound {
    int maxInstances = 3;              // instances allowed at once (bufferCount)
    std::vector<Uint8> file;           // the file's bytes, until the background decode is done
    Mix_Chunk* chunk = nullptr;        // the decoded samples (null while decoding or broken)
    SoundStatus status = SoundStatus::Ready;  // see SoundStatus
    bool background = false;           // decoded (or being decoded) on the background thread or by the browser
    int browserDecode = -1;            // the browser's decode of it (BrowserDecodes), -1: none
    Uint8* browserSamples = nullptr;   // where that decode's samples are being copied (SDL_malloc'd)
    long browserBytes = 0;             // their size in bytes
    std::deque<int> channels;          // channels playing its instances, oldest first
    bool pendingPlay = false;          // a play was asked for while decoding
    int pendingLoops = 0;              // loops of that play (-1 forever, 0 once)
};

// The sound subsystem's state. The mutex guards the sounds' chunk, status,
// channels and pending play, which the decoder thread also touches.
struct SoundState {
    bool open = false;                           // Mix_OpenAudio succeeded
    std::string driver;                          // the audio driver in use
    std::vector<std::unique_ptr<Sound>> sounds;  // sound handle -> sound
    std::mutex mutex;                            // guards sounds' shared fields and the queue
    std::condition_variable wake;                // wakes the decoder (work or stop)
    std::condition_variable decoded;             // signalled after each background decode
    std::deque<int> queue;                       // handles waiting for the decoder
    bool stopping = false;                       // EndSound asks the decoder to finish
    std::thread decoder;                         // the background decoder (started on demand)
    int chunkVolume = MIX_MAX_VOLUME;            // every decoded chunk's volume (headroom for the limiter)
    int browserDecodes = 0;                      // the browser's decodes started so far (each one's number)

    // A program that ends without EndPlatform (exit after a failed start-up)
    // still stops the decoder: a joinable std::thread would terminate it.
    ~SoundState() {
        if (decoder.joinable()) {
            {
                std::lock_guard lock(mutex);
                stopping = true;
            }
            wake.notify_all();
            decoder.join();
        }
    }
};

SoundState sound;

Sound* Find(int handle) {
    if (handle < 0 || static_cast<size_t>(handle) >= sound.sounds.size()) {
        return nullptr;
    }
    return sound.sounds[static_cast<size_t>(handle)].get();
}

// Drops channels whose instance has ended (or that play something else now).
void Prune(Sound& item) {
    std::erase_if(item.channels, [&](int channel) {
        return Mix_Playing(channel) == 0 || Mix_GetChunk(channel) != item.chunk;
    });
}

// Starts one more instance (caller holds the mutex; item is ready).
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
Mix_Chunk* Decode(const Uint8* data, size_t size) {
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (stream == nullptr) {
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
    SDL_RWclose(stream);
    if (chunk != nullptr && chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
    if (chunk != nullptr) {
        Mix_VolumeChunk(chunk, sound.chunkVolume);
    }
    return chunk;
}

// True when SDL2_mixer can open the data as music (checks the stream's
// headers without decoding it all).
bool LooksPlayable(const std::vector<Uint8>& data) {
    SDL_RWops* stream = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (stream == nullptr) {
        return false;
    }
    Mix_Music* music = Mix_LoadMUSType_RW(stream, MUS_MP3, 0);
    const bool playable = music != nullptr;
    if (playable) {
        Mix_FreeMusic(music);
    }
    SDL_RWclose(stream);
    return playable;
}

void DecoderLoop() {
    std::unique_lock lock(sound.mutex);
    for (;;) {
        sound.wake.wait(lock, [] { return sound.stopping || !sound.queue.empty(); });
        if (sound.stopping) {
            return;
        }
        int handle = sound.queue.front();
        sound.queue.pop_front();
        Sound* item = Find(handle);
        if (item == nullptr) {
            continue;
        }
        // The bytes stay put while decoding: only this thread touches them now.
        const std::vector<Uint8>& bytes = item->file;
        lock.unlock();
        Mix_Chunk* chunk = Decode(bytes.data(), bytes.size());
        lock.lock();
        item->file.clear();
        item->file.shrink_to_fit();
        item->chunk = chunk;
        item->status = chunk != nullptr ? SoundStatus::Ready : SoundStatus::Broken;
        if (chunk != nullptr && item->pendingPlay) {
            StartInstance(*item, item->pendingLoops);
        }
        item->pendingPlay = false;
        sound.decoded.notify_all();
    }
}

// True when the mixer plays the 16-bit samples of two channels that the
// browser's decodes give.
bool MixerTakesBrowserSamples() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&rate, &format, &channels) != 0 && format == AUDIO_S16SYS && channels == 2;
}

// Takes in the browser's decode of the item a slice a call once it is done
// (caller holds the mutex); true when it is no longer decoding.
bool TakeBrowserDecode(Sound& item) {
    if (item.browserSamples == nullptr) {
        item.browserBytes = BrowserDecodedBytes(item.browserDecode);
        if (item.browserBytes < 0) {
            return false;
        }
        if (item.browserBytes > 0) {
            item.browserSamples = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(item.browserBytes)));
        }
        if (item.browserSamples == nullptr) {
            item.browserDecode = -1;
            item.status = SoundStatus::Broken;
            item.pendingPlay = false;
            return true;
        }
    }
    if (!TakeBrowserDecoded(item.browserDecode, item.browserSamples)) {
        return false;
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(item.browserSamples, static_cast<Uint32>(item.browserBytes));
    if (chunk == nullptr) {
        SDL_free(item.browserSamples);
    } else {
        chunk->allocated = 1;  // Mix_FreeChunk frees the samples with it
        Mix_VolumeChunk(chunk, sound.chunkVolume);
    }
    item.browserSamples = nullptr;
    item.browserDecode = -1;
    item.chunk = chunk;
    item.status = chunk != nullptr ? SoundStatus::Ready : SoundStatus::Broken;
    if (chunk != nullptr && item.pendingPlay) {
        StartInstance(item, item.pendingLoops);
    }
    item.pendingPlay = false;
    return true;
}

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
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
    sound.chunkVolume = StartLimiter() ? MixHeadroomVolume : MIX_MAX_VOLUME;
    const char* driver = SDL_GetCurrentAudioDriver();
    sound.driver = driver != nullptr ? driver : "";
    Mix_AllocateChannels(32);
    sound.stopping = false;
    return true;
}

void ReleaseSounds() {
    {
        std::lock_guard lock(sound.mutex);
        sound.stopping = true;
        sound.queue.clear();
    }
    sound.wake.notify_all();
    if (sound.decoder.joinable()) {
        sound.decoder.join();
    }
    if (sound.open) {
        Mix_HaltChannel(-1);
    }
    for (auto& item : sound.sounds) {
        if (item->chunk != nullptr) {
            Mix_FreeChunk(item->chunk);
        }
        SDL_free(item->browserSamples);  // a browser's decode being taken in
    }
    sound.sounds.clear();
    sound.stopping = false;
}

void FinishDecodes() {
    if (!BrowserDecodes()) {
        return;
    }
    std::lock_guard lock(sound.mutex);
    for (auto& item : sound.sounds) {
        if (item->status == SoundStatus::Decoding && item->browserDecode >= 0) {
            TakeBrowserDecode(*item);
        }
    }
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
    std::lock_guard lock(sound.mutex);
    Sound* item = Find(handle);
    if (item == nullptr || item->chunk == nullptr) {
        return 0;
    }
    Prune(*item);
    return static_cast<int>(item->channels.size());
}

std::vector<int> SoundInstanceChannels(int handle) {
    std::lock_guard lock(sound.mutex);
    Sound* item = Find(handle);
    if (item == nullptr || item->chunk == nullptr) {
        return {};
    }
    Prune(*item);
    return std::vector<int>(item->channels.begin(), item->channels.end());
}

long SoundSampleFrames(int handle) {
    std::lock_guard lock(sound.mutex);
    Sound* item = Find(handle);
    if (item == nullptr || item->chunk == nullptr) {
        return 0;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        return 0;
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

bool WaitForSoundReady(int handle, int timeoutMilliseconds) {
    if (BrowserDecodes()) {
        const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(timeoutMilliseconds);
        for (;;) {
            FinishDecodes();
            Sound* item = Find(handle);
            if (item == nullptr || item->status != SoundStatus::Decoding || SDL_GetTicks64() >= deadline) {
                return item != nullptr && item->status == SoundStatus::Ready;
            }
            SDL_Delay(10);
        }
    }
    std::unique_lock lock(sound.mutex);
    Sound* item = Find(handle);
    if (item == nullptr) {
        return false;
    }
    sound.decoded.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds),
                           [&] { return item->status != SoundStatus::Decoding; });
    return item->status == SoundStatus::Ready;
}

bool SoundDecodesInBackground(int handle) {
    std::lock_guard lock(sound.mutex);
    Sound* item = Find(handle);
    return item != nullptr && item->background;
}

const char* SoundDriverName() {
    return sound.driver.c_str();
}

int LoadSound(const std::string& file, int bufferCount) {
    if (!sound.open) {
        return -1;
    }
    std::vector<Uint8> bytes;
    if (!ReadWholeFile(file, bytes) || bytes.empty()) {
        return -1;
    }
    const std::optional<Mp3Frames> frames = FindMp3Frames(bytes);
    if (!frames) {
        return -1;  // not an MP3, or a truncated one
    }
    // Only the audio frames reach the decoder: SDL_mixer's readers of the
    // tags around them are not safe against a damaged tag.
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(frames->end), bytes.end());
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(frames->begin));
    auto item = std::make_unique<Sound>();
    item->maxInstances = std::clamp(bufferCount, 1, 16);
    if (static_cast<long>(bytes.size()) < BackgroundDecodeBytes || !BackgroundDecoding()) {
        item->chunk = Decode(bytes.data(), bytes.size());
        if (item->chunk == nullptr) {
            return -1;
        }
        item->status = SoundStatus::Ready;
        std::lock_guard lock(sound.mutex);
        sound.sounds.push_back(std::move(item));
        return static_cast<int>(sound.sounds.size() - 1);
    }
    if (!LooksPlayable(bytes)) {
        return -1;
    }
    item->status = SoundStatus::Decoding;
    item->background = true;
    if (BrowserDecodes()) {
        if (!MixerTakesBrowserSamples()) {
            item->chunk = Decode(bytes.data(), bytes.size());
            if (item->chunk == nullptr) {
                return -1;
            }
            item->status = SoundStatus::Ready;
            item->background = false;
        } else {
            item->browserDecode = sound.browserDecodes++;
            StartBrowserDecode(item->browserDecode, bytes.data(), static_cast<long>(bytes.size()), MixerRate());
        }
        sound.sounds.push_back(std::move(item));
        return static_cast<int>(sound.sounds.size() - 1);
    }
    item->file = std::move(bytes);
    int handle = 0;
    {
        std::lock_guard lock(sound.mutex);
        sound.sounds.push_back(std::move(item));
        handle = static_cast<int>(sound.sounds.size() - 1);
        sound.queue.push_back(handle);
        if (!sound.decoder.joinable()) {
            sound.decoder = std::thread(DecoderLoop);
        }
    }
    sound.wake.notify_one();
    return handle;
}

int PlaySound(int handle, bool loop) {
    std::lock_guard lock(sound.mutex);
    Sound* item = Find(handle);
    if (item == nullptr) {
        return -1;
    }
    int loops = loop ? -1 : 0;
    switch (item->status) {
        case SoundStatus::Decoding:
            item->pendingPlay = true;
            item->pendingLoops = loops;
            return 0;
        case SoundStatus::Broken:
            return -1;
        case SoundStatus::Ready:
            break;
    }
    return StartInstance(*item, loops);
}

int StopSound(int handle) {
    std::lock_guard lock(sound.mutex);
    Sound* item = Find(handle);
    if (item == nullptr) {
        return -1;
    }
    item->pendingPlay = false;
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
