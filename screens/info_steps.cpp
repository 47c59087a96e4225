// The information scene steps: each shows its picture under the title
// music, then stops the music. The item description leads straight into a
// game; the staff and story screens lead back to the title.
#include "screens/info_steps.h"

#include "common/game_assets.h"
#include "common/scenes.h"
#include "platform/platform.h"
#include "screens/info_screen.h"

// Shows the screen, moves on to the next scene, and stops the title music so
// that the next Title step starts it from its beginning.
static void RunInfoSceneStep(const char* pictureFile, int nextScene) {
    RunInfoScreen(pictureFile);
    currentScene = nextScene;
    StopSoundHandle(gameAssets.titleMusic);
    titleMusicStarted = 0;
}

void ItemDescriptionSceneStep() {
    RunInfoSceneStep(itemDescriptionPictureFile, Play);
}

void StaffSceneStep() {
    RunInfoSceneStep(staffPictureFile, Title);
}

void StorySceneStep() {
    RunInfoSceneStep(storyPictureFile, Title);
}
