// What a whole-screen picture must copy again (redraw.cpp). The back buffer
// keeps its picture across flips, so a frame that starts with the same
// whole-screen picture as the last one (a play field, a title's background)
// needs only the areas drawn over since that picture was last copied: those
// are copied again, the rest already holds it. Used by screen.cpp.
#ifndef NIKU_PLATFORM_SDL_DISPLAY_REDRAW_H
#define NIKU_PLATFORM_SDL_DISPLAY_REDRAW_H

#include <SDL.h>

#include <cstdint>

namespace sdl {

// Notes that a draw changes `area` of the back buffer.
void NoteDrawnOver(const SDL_Rect& area);
// The back buffer holds no known picture any more (a clear, a new back
// buffer): the next whole-screen picture is copied whole.
void ForgetKeptPicture();
// Makes the back buffer hold `picture` (640 x 480, CanCopyPlainly into the
// back buffer) everywhere. `identity` names that picture's pixels and is
// never given to other pixels (nor is 0).
void CopyWholeScreenPicture(const SDL_Surface* picture, std::uint64_t identity, SDL_Surface* back);

}  // namespace sdl

#endif
