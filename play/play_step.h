// The Play scene step: resets the play state, plays a game with its music
// and leads on to the result screen.
#ifndef NIKU_PLAY_PLAY_STEP_H
#define NIKU_PLAY_PLAY_STEP_H

void PlaySceneStep();

#endif
