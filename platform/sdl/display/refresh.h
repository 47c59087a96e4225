// A display refresh the frames can follow where presenting cannot wait for
// it: a browser's animation frames (refresh_web.cpp). On the desktop there is
// none (refresh_none.cpp).
#ifndef NIKU_PLATFORM_SDL_DISPLAY_REFRESH_H
#define NIKU_PLATFORM_SDL_DISPLAY_REFRESH_H

namespace sdl {

// The rate of the refresh to follow, in hertz; 0 where there is none.
double RefreshToFollowHz();
// Returns at the next refresh (at once where there is none to follow).
void WaitForRefresh();

}  // namespace sdl

#endif
