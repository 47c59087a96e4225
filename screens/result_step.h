// The Result scene step: the stored best weight, the game-over music, the
// result screen, and a new game or the title.
#ifndef NIKU_SCREENS_RESULT_STEP_H
#define NIKU_SCREENS_RESULT_STEP_H

void ResultSceneStep();

#endif
