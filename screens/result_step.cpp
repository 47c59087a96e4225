// The Result scene step: the best weight (stored at once after a record), the
// game-over track chosen by the record, the result screen, and a new game or
// the title.
#include "screens/result_step.h"

#include "common/game_assets.h"
#include "common/scenes.h"
#include "platform/platform.h"
#include "play/play_state.h"
#include "screens/high_score.h"
#include "screens/result_screen.h"

void ResultSceneStep() {
    const int record = ReadHighScore();
    // A record is stored the moment it is known, before the screen announces
    // it: however the screen is left (an answer, Escape, the closing window,
    // a signal), the new best weight is kept. A failed store keeps the old
    // file; the screen shows the new best all the same.
    if (record == 1) {
        StoreHighScore(playState.highScore);
    }
    const int track = record == 1 ? gameAssets.gameOverHiScoreMusic : gameAssets.gameOverMusic;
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
