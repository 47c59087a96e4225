// The information screens.
#include "screens/info_screen.h"

#include <cstring>

#include "common/key_state.h"
#include "common/load_picture.h"
#include "platform/platform.h"

const char* const itemDescriptionPictureFile = "素材\\ItemDescription_back.png";
const char* const staffPictureFile = "素材\\STAFFIntroduction_back.png";
const char* const storyPictureFile = "素材\\story_back.png";

// A picture of an information screen and its handle.
struct InfoPicture {
    const char* file;
    int picture;  // -1 until loaded, or after a failed load
};

// Loaded on the first visit of their screen and kept.
static InfoPicture infoPictures[] = {
    {itemDescriptionPictureFile, -1},
    {staffPictureFile, -1},
    {storyPictureFile, -1},
};

// The handle of the screen's picture, loading it on the first visit and
// again after a failed load; -1 for a file that is not one of the three.
static int InfoPictureFor(const char* pictureFile) {
    for (InfoPicture& entry : infoPictures) {
        if (std::strcmp(entry.file, pictureFile) == 0) {
            return LoadPictureIfMissing(&entry.picture, entry.file);
        }
    }
    return -1;
}

void RunInfoScreen(const char* pictureFile) {
    const int picture = pictureFile != nullptr ? InfoPictureFor(pictureFile) : -1;
    if (PumpWindowMessages() != 0) {
        return;
    }
    for (;;) {
        if (IsKeyHeld(KeyEscape) != 0) {
            return;
        }
        ReadKeyboardState(keyState.keys);
        ClearBackBuffer();
        DrawImageAt(0, 0, picture, 1);
        FlipBackBuffer();
        // The press is left unrecorded: the next screen must not take it
        // for a new one.
        if (IsEnterPressed()) {
            return;
        }
        keyState.previousEnter = keyState.keys[KeyEnter];
        if (PumpWindowMessages() != 0) {
            return;
        }
    }
}
