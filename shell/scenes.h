// The scenes of the game and the dispatcher's view of them: which scene runs,
// the title-music flag, and the scene steps, one per scene.
#ifndef NIKU_SHELL_SCENES_H
#define NIKU_SHELL_SCENES_H

enum SceneId : int {
    Title = 0,
    Play = 1,
    Result = 3,
    ItemDescription = 4,
    Staff = 5,
    Story = 6,
};

// The scene whose step the dispatcher runs on its next pass.
extern int currentScene;
// 1 while the title music plays on from the title into an information screen.
extern int titleMusicStarted;

// The scene steps. Each starts or stops music, runs its screen until the
// player leaves it, and sets currentScene from the screen's code.
void TitleSceneStep();            // screens/title_step.cpp
void PlaySceneStep();             // play/play_step.cpp
void ResultSceneStep();           // screens/result_step.cpp
void ItemDescriptionSceneStep();  // screens/info_steps.cpp
void StaffSceneStep();            // screens/info_steps.cpp
void StorySceneStep();            // screens/info_steps.cpp

#endif
