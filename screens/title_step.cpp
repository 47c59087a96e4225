// The Title scene step. (The title screen is not written yet: no step runs.)
#include "shell/scenes.h"

void TitleSceneStep() {
}
