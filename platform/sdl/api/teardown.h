// Clean-up registered as each part of the platform starts, run in reverse
// order at the end or when a later part fails to start: a new part cannot be
// left out of the end, nor ended when it never started.
#ifndef NIKU_PLATFORM_SDL_API_TEARDOWN_H
#define NIKU_PLATFORM_SDL_API_TEARDOWN_H

namespace sdl {

// Notes what undoes a part that has just started.
void OnTeardown(void (*undo)());
// Undoes every part started, the last started first, and forgets them.
void TearDown();

}  // namespace sdl

#endif
