// The sound operations: calls down into sound/.
#include "platform/common/text_encoding.h"
#include "platform/platform.h"
#include "platform/sdl/files/files.h"
#include "platform/sdl/sound/sound.h"

int LoadSoundFile(const char* path, int bufferCount, int /*joinHandle*/) {
    if (path == nullptr) {
        return -1;
    }
    // The name is decoded first, then ContentFile turns it into the path to load.
    return sdl::LoadSound(sdl::ContentFile(platform::DecodeGamePath(path)), bufferCount);
}

int PlaySoundHandle(int sound, int playMode, int /*fromStart*/) {
    // Playback is either looped or not: every mode other than PlayModeLoop is passed on as false.
    return sdl::PlaySound(sound, playMode == PlayModeLoop);
}

int StopSoundHandle(int sound) {
    return sdl::StopSound(sound);
}
