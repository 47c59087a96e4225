// Starting SDL's video, which each system does its own way (video_linux.cpp,
// ...): where a display must be found first, and what counts as one.
#ifndef NIKU_PLATFORM_SDL_API_VIDEO_H
#define NIKU_PLATFORM_SDL_API_VIDEO_H

#include <string>

namespace sdl {

// Starts SDL's video (and events) on a display a person can see, registering
// its end with OnTeardown; false with the reason when there is none.
bool StartVideo(std::string& reason);

}  // namespace sdl

#endif
