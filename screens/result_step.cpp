// The Result scene step: the best weight, the game-over track chosen by the
// record, the result screen, and a new game or the title.
#include "platform/platform.h"
#include "play/play_state.h"
#include "screens/high_score.h"
#include "screens/result_screen.h"
#include "shell/game_assets.h"
#include "shell/scenes.h"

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
