// Large sounds (the music) are decoded on a background thread, so that the
// game's start does not wait for them (sound.cpp).
#include "platform/sdl/sound/sound.h"

namespace sdl {

bool BackgroundDecoding() {
    return true;
}

bool BrowserDecodes() {
    return false;
}

void StartBrowserDecode(int /*handle*/, const unsigned char* /*data*/, long /*size*/, int /*rate*/) {}

long BrowserDecodedBytes(int /*handle*/) {
    return 0;
}

bool TakeBrowserDecoded(int /*handle*/, unsigned char* /*out*/) {
    return true;
}

}  // namespace sdl
