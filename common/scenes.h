// The scenes of the game: which scene runs next and the title-music flag.
// Each scene's step is declared by the module that owns it (play/play_step.h,
// screens/title_step.h, screens/info_steps.h, screens/result_step.h).
#ifndef NIKU_COMMON_SCENES_H
#define NIKU_COMMON_SCENES_H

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

#endif
