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
    const size_t bytes = static_cast<size_t>(right - left) * 4;
    for (int row = top; row < bottom; ++row) {
        const auto* source = static_cast<const Uint8*>(from->pixels) + (row - y) * from->pitch + (left - x) * 4;
        auto* target = static_cast<Uint8*>(to->pixels) + row * to->pitch + left * 4;
        std::memcpy(target, source, bytes);
    }
}

}  // namespace sdl
