// The steps of the three information scenes: each shows its picture under the
// title music until Enter.
#ifndef NIKU_SCREENS_INFO_STEPS_H
#define NIKU_SCREENS_INFO_STEPS_H

void ItemDescriptionSceneStep();  // leads into a game
void StaffSceneStep();            // leads back to the title
void StorySceneStep();            // leads back to the title

#endif
