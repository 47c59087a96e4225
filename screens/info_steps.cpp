// The information scene steps. (Not written yet: no step runs.)
#include "shell/scenes.h"

void ItemDescriptionSceneStep() {
}

void StaffSceneStep() {
}

void StorySceneStep() {
}
