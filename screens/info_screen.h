// The information screens: one full-screen picture shown until Enter.
#ifndef NIKU_SCREENS_INFO_SCREEN_H
#define NIKU_SCREENS_INFO_SCREEN_H

// The pictures of the three information screens.
extern const char* const itemDescriptionPictureFile;  // 素材\ItemDescription_back.png
extern const char* const staffPictureFile;            // 素材\STAFFIntroduction_back.png
extern const char* const storyPictureFile;            // 素材\story_back.png

// Shows the picture (one of the three above) until Enter is pressed, Escape
// is held or the window closes; the caller treats all three alike. Any other
// file is not shown: the screen stays black and Enter still leaves it.
void RunInfoScreen(const char* pictureFile);

#endif
