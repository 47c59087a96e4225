// The Play scene step. (The play screen is not written yet: no step runs.)
#include "shell/scenes.h"

void PlaySceneStep() {
}
