// The scene dispatcher: one pass runs the step of the current scene and
// presents what it left.
#include "shell/dispatcher.h"

#include "common/key_state.h"
#include "common/scenes.h"
#include "platform/platform.h"
#include "play/play_state.h"
#include "play/play_step.h"
#include "screens/info_steps.h"
#include "screens/result_step.h"
#include "screens/title_step.h"

// Runs the step of the current scene; a scene without a step runs none.
static void RunSceneStep() {
    switch (currentScene) {
        case Title:
            TitleSceneStep();
            break;
        case Play:
            PlaySceneStep();
            break;
        case Result:
            ResultSceneStep();
            break;
        case ItemDescription:
            ItemDescriptionSceneStep();
            break;
        case Staff:
            StaffSceneStep();
            break;
        case Story:
            StorySceneStep();
            break;
        default:
            break;
    }
}

// One pass of the dispatcher. Returns 0 to go on, 1 to take the way out.
int DispatcherPass() {
    if (IsKeyHeld(KeyEscape) != 0) {
        return 1;
    }
    // A screen that left on a press did not copy it: this copy keeps the
    // press from counting again on the next screen.
    keyState.previousEnter = keyState.keys[KeyEnter];
    keyState.previousUp = keyState.keys[KeyUp];
    keyState.previousDown = keyState.keys[KeyDown];
    ReadKeyboardState(keyState.keys);

    RunSceneStep();

    playState.elapsedSeconds = (GetMilliseconds(0) - playState.clockOriginMs) / 1000;
    FlipBackBuffer();  // shows the frame a screen left unpresented
    ClearBackBuffer();

    if (keyState.keys[KeyEscape] == 1) {
        return 1;
    }
    if (PumpWindowMessages() == -1) {
        return 1;
    }
    if (PumpWindowMessages() != 0) {
        return 1;
    }
    return 0;
}

