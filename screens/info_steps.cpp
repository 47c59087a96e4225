// The information scene steps: each shows its picture under the title
// music, then stops the music. The item description leads straight into a
// game; the staff and story screens lead back to the title.
#include "platform/platform.h"
#include "screens/info_screen.h"
#include "shell/game_assets.h"
#include "shell/scenes.h"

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
