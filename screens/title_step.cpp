// The Title scene step: the title music, the title screen, and the scene the
// chosen entry leads to.
#include "screens/title_step.h"

#include "common/game_assets.h"
#include "common/scenes.h"
#include "platform/platform.h"
#include "screens/title_screen.h"

void TitleSceneStep() {
    // Started once; it plays on into an information screen and is started
    // again from the beginning after one.
    if (titleMusicStarted == 0) {
        PlaySoundHandle(gameAssets.titleMusic, PlayModeLoop, 1);
        titleMusicStarted = 1;
    }
    int code = RunTitleScreen();
    switch (code) {
        case TitleChoiceStart:
            currentScene = Play;
            StopSoundHandle(gameAssets.titleMusic);
            titleMusicStarted = 0;
            break;
        case TitleChoiceItemDescription:
            currentScene = ItemDescription;
            break;
        case TitleChoiceStory:
            currentScene = Story;
            break;
        case TitleChoiceStaff:
            currentScene = Staff;
            break;
        default:
            // Escape or the closing window: the dispatcher ends the loop.
            break;
    }
}
