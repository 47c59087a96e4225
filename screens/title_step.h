// The Title scene step: the title screen with its music, and the scene the
// chosen entry leads to.
#ifndef NIKU_SCREENS_TITLE_STEP_H
#define NIKU_SCREENS_TITLE_STEP_H

void TitleSceneStep();

#endif
