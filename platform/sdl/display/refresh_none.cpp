// On the desktop a present waits for the display itself, or the pacer keeps
// time: there is no refresh of its own for the frames to follow.
#include "platform/sdl/display/refresh.h"

namespace sdl {

double RefreshToFollowHz() {
    return 0;
}

void WaitForRefresh() {}

}  // namespace sdl
