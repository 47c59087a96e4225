// What a whole-screen picture must copy again (redraw.cpp). The back buffer
// keeps its picture across flips, so a frame that starts with the same
// whole-screen picture as the last one (a play field, a title's background)
// needs only the areas drawn over since that picture was last copied: those
// are copied again, the rest already holds it. A draw that nothing was drawn
// over after it (the character, a score, a life icon) is not copied over
// but for where those areas reach into it: drawn again at the same place,
// only that part of it is drawn. Used by screen.cpp; `back` is always the
// back buffer.
#ifndef NIKU_PLATFORM_SDL_DISPLAY_REDRAW_H
#define NIKU_PLATFORM_SDL_DISPLAY_REDRAW_H

#include <SDL.h>

#include <cstdint>

namespace sdl {

// Notes that a draw changes `area` of the back buffer.
void NoteDrawnOver(const SDL_Rect& area, SDL_Surface* back);
// Notes a draw of `drawing` (pixels no other drawing ever has, nor 0) over
// `area`, and sets `part` to what of it must be drawn: all of it, or where
// the back buffer still shows that drawing there from the last frame, the
// part it does not; false when that part is empty (nothing to draw).
bool NoteRepeatableDraw(const SDL_Rect& area, std::uint64_t drawing, SDL_Surface* back, SDL_Rect& part);
// The same for a draw of `drawing` that differs from `shown` over the same
// area only within `changed` (a text whose number changed): where the back
// buffer still shows `shown` there from the last frame, the picture is
// copied again under `changed`, and `part` is what must be drawn.
bool NoteChangedDraw(const SDL_Rect& area, std::uint64_t drawing, std::uint64_t shown, const SDL_Rect& changed,
                     SDL_Surface* back, SDL_Rect& part);
// Copies the picture again under the last frame's draws that this frame has
// not drawn again (before the back buffer is read or presented).
void RestoreHeldDraws(SDL_Surface* back);
// The back buffer holds no known picture any more (a clear, a new back
// buffer, the pictures released): the next whole-screen picture is copied
// whole.
void ForgetKeptPicture();
// Makes the back buffer hold `picture` (640 x 480, CanCopyPlainly into the
// back buffer) everywhere. `identity` names that picture's pixels and is
// never given to other pixels (nor is 0).
void CopyWholeScreenPicture(const SDL_Surface* picture, std::uint64_t identity, SDL_Surface* back);

}  // namespace sdl

#endif
