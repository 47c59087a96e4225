// Plain copies between 32-bit surfaces of one format, row by row: the copies
// of whole screens that make up most of a frame (an opaque background into
// the back buffer; on the software path, the back buffer into the window's
// framebuffer or the kept last frame). SDL's own copy writes past the cache,
// so that the next pass over the same pixels (the pictures blended over the
// background, the copy to the window) reads them back from memory; memcpy
// leaves them in the cache.
#include "platform/sdl/display/display.h"

#include <algorithm>
#include <cstring>

namespace sdl {

bool CanCopyPlainly(const SDL_Surface* from, const SDL_Surface* to) {
    return from->format->format == to->format->format && from->format->BytesPerPixel == 4 &&
           !SDL_MUSTLOCK(from) && !SDL_MUSTLOCK(to);
}

namespace {

// Copies the rows of `into` (inside `to`) from `from`, starting at its
// column fromLeft and row fromTop.
void CopyRows(const SDL_Surface* from, int fromLeft, int fromTop, SDL_Surface* to, const SDL_Rect& into) {
    const size_t bytes = static_cast<size_t>(into.w) * 4;
    for (int row = 0; row < into.h; ++row) {
        const auto* source = static_cast<const Uint8*>(from->pixels) + (fromTop + row) * from->pitch + fromLeft * 4;
        auto* target = static_cast<Uint8*>(to->pixels) + (into.y + row) * to->pitch + into.x * 4;
        std::memcpy(target, source, bytes);
    }
}

}  // namespace

void CopyPixels(const SDL_Surface* from, SDL_Surface* to, int x, int y) {
    // The part of `from` placed at (x, y) that falls inside `to`'s clip rectangle.
    const SDL_Rect& clip = to->clip_rect;
    const int left = std::max(x, clip.x);
    const int top = std::max(y, clip.y);
    const int right = std::min(x + from->w, clip.x + clip.w);
    const int bottom = std::min(y + from->h, clip.y + clip.h);
    if (left >= right || top >= bottom) {
        return;
    }
    CopyRows(from, left - x, top - y, to, SDL_Rect{left, top, right - left, bottom - top});
}

void CopyArea(const SDL_Surface* from, SDL_Surface* to, const SDL_Rect& area) {
    CopyRows(from, area.x, area.y, to, area);
}

}  // namespace sdl
