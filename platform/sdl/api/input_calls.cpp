// The keyboard operations: each waits at the activity gate while the window
// is inactive, then reads input/.
#include "platform/platform.h"
#include "platform/sdl/events/events.h"
#include "platform/sdl/input/input.h"

int IsKeyHeld(int keyCode) {
    if (keyCode < 0 || keyCode >= KeyCount) {
        return 0;
    }
    sdl::WaitWhileInactive();
    return sdl::KeyHeld(keyCode) ? 1 : 0;
}

int ReadKeyboardState(unsigned char* keys) {
    if (keys == nullptr) {
        return -1;
    }
    sdl::WaitWhileInactive();
    sdl::ReadKeys(keys);
    return 0;
}
