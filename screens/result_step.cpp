// The Result scene step. (Not written yet: no step runs.)
#include "shell/scenes.h"

void ResultSceneStep() {
}
