// On the desktop there is no refresh of its own for the frames to follow.
#include "platform/sdl/display/refresh.h"

namespace sdl {

double RefreshToFollowHz() {
    return 0;
}

void WaitForRefresh() {}

}  // namespace sdl
