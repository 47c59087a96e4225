// The Play scene step: a reset, the main music, one game, then the result.
#include "play/play_step.h"

#include "common/game_assets.h"
#include "common/scenes.h"
#include "platform/platform.h"
#include "play/play_screen.h"
#include "play/play_state.h"

void PlaySceneStep() {
    ResetPlay();
    PlaySoundHandle(gameAssets.mainMusic, PlayModeLoop, 1);
    RunPlaySession();  // every way out of a game leads to the result
    StopSoundHandle(gameAssets.mainMusic);
    currentScene = Result;
    titleMusicStarted = 0;
}
