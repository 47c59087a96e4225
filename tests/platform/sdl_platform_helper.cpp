// A second process for the platform tests: starts the platform and reports.
//   sdl_platform_helper init        InitPlatform; exit 0 when it succeeded, 3 when not
//   sdl_platform_helper load-and-exit FILE...
//                                   InitPlatform, load the sounds (CP932 paths), and
//                                   return 4 from main without EndPlatform
//   sdl_platform_helper mute-state  InitPlatform; exit 10 when the sound starts on, 11 when
//                                   muted, 12 when the mixer disagrees with the mute
//   sdl_platform_helper press-m     InitPlatform, press and release M; then as mute-state
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

namespace {

int MuteState() {
    const bool muted = platform::sdl_testing::SoundMuted();
    if (muted != (Mix_MasterVolume(-1) == 0)) {
        return 12;
    }
    return muted ? 11 : 10;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "init") == 0) {
        if (InitPlatform() != 0) {
            return 3;
        }
        EndPlatform();
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "load-and-exit") == 0) {
        if (InitPlatform() != 0) {
            return 3;
        }
        for (int i = 2; i < argc; ++i) {
            LoadSoundFile(argv[i], 3, -1);
        }
        return 4;
    }
    if (argc >= 2 && (std::strcmp(argv[1], "mute-state") == 0 || std::strcmp(argv[1], "press-m") == 0)) {
        if (InitPlatform() != 0) {
            return 3;
        }
        if (std::strcmp(argv[1], "press-m") == 0) {
            platform::sdl_testing::PushKeyEvent(SDL_SCANCODE_M, true);
            platform::sdl_testing::PushKeyEvent(SDL_SCANCODE_M, false);
            platform::sdl_testing::HandlePendingEvents();
        }
        int state = MuteState();
        EndPlatform();
        return state;
    }
    return 2;
}
