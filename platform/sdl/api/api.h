// The top of the SDL backend: the operations of platform/platform.h, each a
// thin call down into the folder it concerns (display/, draw/, sound/,
// input/, files/) through the activity gate (events/). Nothing below calls
// up into it. What it offers beyond platform.h, for the test hooks:
//
// State: start_end.cpp, whether the platform is started; teardown.cpp, the
// clean-up of each part started.
#ifndef NIKU_PLATFORM_SDL_API_API_H
#define NIKU_PLATFORM_SDL_API_API_H

namespace sdl {

// True between a successful InitPlatform and EndPlatform.
bool PlatformStarted();

}  // namespace sdl

#endif
