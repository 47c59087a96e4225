// The last whole-screen picture the back buffer holds, and the areas drawn
// over it since. Overlapping areas are joined where the join covers no more
// than the two did apart (the items of a lane, fifty pixels apart, become one
// strip); when the areas are many, or cover most of the screen, the picture is
// copied whole, which costs no more.
#include "platform/sdl/display/redraw.h"

#include "platform/sdl/display/display.h"

#include <algorithm>

namespace sdl {
namespace {

constexpr int MaxAreas = 32;
constexpr long WholeCopyArea = static_cast<long>(ScreenWidth) * ScreenHeight * 3 / 4;

// The back buffer as the last whole-screen picture left it.
struct Kept {
    std::uint64_t identity = 0; // the back buffer holds this picture outside `areas` (0: none)
    int count = 0;              // areas in use
    bool overflowed = false;    // more drawn over than `areas` can tell: copy whole
    SDL_Rect areas[MaxAreas];   // drawn over since the picture was copied
    bool keeping = true;        // off: every whole-screen picture is copied whole (tests)
};

Kept kept;

long AreaOf(const SDL_Rect& r) {
    return static_cast<long>(r.w) * r.h;
}

SDL_Rect Joined(const SDL_Rect& a, const SDL_Rect& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return SDL_Rect{left, top, right - left, bottom - top};
}

}  // namespace

void NoteDrawnOver(const SDL_Rect& area) {
    if (kept.identity == 0 || kept.overflowed) {
        return;
    }
    const SDL_Rect screen{0, 0, ScreenWidth, ScreenHeight};
    SDL_Rect drawn;
    if (!SDL_IntersectRect(&area, &screen, &drawn)) {
        return;
    }
    for (int i = 0; i < kept.count; ++i) {
        const SDL_Rect joined = Joined(kept.areas[i], drawn);
        if (AreaOf(joined) <= AreaOf(kept.areas[i]) + AreaOf(drawn)) {
            kept.areas[i] = joined;
            return;
        }
    }
    if (kept.count == MaxAreas) {
        kept.overflowed = true;
        return;
    }
    kept.areas[kept.count++] = drawn;
}

void ForgetKeptPicture() {
    kept.identity = 0;
}

void CopyWholeScreenPicture(const SDL_Surface* picture, std::uint64_t identity, SDL_Surface* back) {
    long drawnOver = 0;
    for (int i = 0; i < kept.count; ++i) {
        drawnOver += AreaOf(kept.areas[i]);
    }
    if (kept.keeping && kept.identity == identity && !kept.overflowed && drawnOver < WholeCopyArea) {
        for (int i = 0; i < kept.count; ++i) {
            CopyArea(picture, back, kept.areas[i]);
        }
    } else {
        CopyPixels(picture, back, 0, 0);
    }
    kept.identity = identity;
    kept.count = 0;
    kept.overflowed = false;
}

void SetKeepingPictures(bool on) {
    kept.keeping = on;
}

}  // namespace sdl
