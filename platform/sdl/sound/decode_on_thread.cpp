// Large sounds (the music) are decoded on a background thread, so that the
// game's start does not wait for them (sound.cpp).
#include "platform/sdl/sound/sound.h"

namespace sdl {

bool BackgroundDecoding() {
    return true;
}

}  // namespace sdl
