// Where the 640 x 480 picture shows in a window of any size.
#include "platform/sdl/display/display.h"

#include <algorithm>

namespace sdl {

SDL_Rect ShownArea(int windowWidth, int windowHeight) {
    // Whichever side limits, the other is rounded to the nearest pixel of
    // the 4:3 shape and never beyond the window.
    int width = windowWidth;
    int height = windowHeight;
    if (static_cast<long long>(windowWidth) * ScreenHeight > static_cast<long long>(windowHeight) * ScreenWidth) {
        width = std::min(windowWidth, static_cast<int>((2LL * windowHeight * ScreenWidth + ScreenHeight) /
                                                       (2LL * ScreenHeight)));
    } else {
        height = std::min(windowHeight, static_cast<int>((2LL * windowWidth * ScreenHeight + ScreenWidth) /
                                                         (2LL * ScreenWidth)));
    }
    width = std::max(1, width);
    height = std::max(1, height);
    return SDL_Rect{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

}  // namespace sdl
