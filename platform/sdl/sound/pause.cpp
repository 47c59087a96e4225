// The pause: while the game stands still (its window in the background,
// minimised or hidden) every sound pauses where it is, the music and the
// effects alike, and goes on from there when the window is active again.
// The mixer keeps each channel's and the music's place; nothing is stopped
// or started again.
#include "platform/sdl/sound/sound.h"

#include <SDL_mixer.h>

namespace sdl {

void PauseSound(bool paused) {
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) {
        return;  // no mixer open: nothing sounds
    }
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace sdl
