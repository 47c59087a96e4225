// The Result scene step: the best weight, the game-over track chosen by the
// record, the result screen, and a new game or the title.
#include "screens/result_step.h"

#include "common/game_assets.h"
#include "common/scenes.h"
#include "platform/platform.h"
#include "play/play_state.h"
#include "screens/high_score.h"
#include "screens/result_screen.h"

void ResultSceneStep() {
    const int track =
        ReadHighScore() == 1 ? gameAssets.gameOverHiScoreMusic : gameAssets.gameOverMusic;
    PlaySoundHandle(track, PlayModeLoop, 1);
    const int code = RunResultScreen();
    ResetPlay();
    if (code == ResultAnswerYes) {
        currentScene = Play;
    } else if (code == ResultAnswerNo) {
        currentScene = Title;
    }
    // Escape or the closing window leave the scene at Result; the dispatcher
    // ends the loop.
    StopSoundHandle(track);
    titleMusicStarted = 0;
}
