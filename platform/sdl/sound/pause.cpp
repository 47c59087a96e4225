// The pause: while the game stands still (its window in the background,
// minimised or hidden, or the settings screen open over it) every sound
// pauses where it is, the music and the effects alike, and goes on from
// there once nothing holds it any more. The mixer keeps each channel's and
// the music's place; nothing is stopped or started again.
#include "platform/sdl/sound/sound.h"

#include <SDL_mixer.h>

namespace sdl {
namespace {

bool inBackground = false;  // the window is in the background, minimised or hidden
bool inSettings = false;    // the settings screen is open

void ApplyPause() {
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) {
        return;  // no mixer open: nothing sounds
    }
    if (inBackground || inSettings) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace

void PauseSound(bool paused) {
    inBackground = paused;
    ApplyPause();
}

void PauseSoundForSettings(bool paused) {
    inSettings = paused;
    ApplyPause();
}

}  // namespace sdl
