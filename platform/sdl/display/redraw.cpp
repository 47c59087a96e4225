// The last whole-screen picture the back buffer holds, and the areas drawn
// over it since. Overlapping areas are joined where the join covers no more
// than the two did apart (the items of a lane, fifty pixels apart, become one
// strip); when the areas are many, or cover most of the screen, the picture is
// copied whole, which costs no more.
//
// A draw that overlaps nothing else drawn since the picture was copied
// stands alone: its area is not among those copied again at the next copy,
// but held, still showing the draw. If that frame draws the same at the same
// place before anything else is drawn over it, the draw is left out and
// stands again; anything drawn over a held area first has the picture copied
// there again, and so does every held area not drawn again by the time the
// frame is read or presented.
#include "platform/sdl/display/redraw.h"

#include "platform/sdl/display/display.h"

#include <algorithm>

namespace sdl {
namespace {

constexpr int MaxAreas = 32;
constexpr int MaxAlone = 16;
constexpr long WholeCopyArea = static_cast<long>(ScreenWidth) * ScreenHeight * 3 / 4;

// A draw, as a later one is compared with it.
struct Drawn {
    std::uint64_t drawing = 0;  // what was drawn (NoteRepeatableDraw)
    SDL_Rect area{0, 0, 0, 0};  // where, inside the screen
};

// The back buffer as the last whole-screen picture left it.
struct Kept {
    std::uint64_t identity = 0;             // the back buffer holds this picture outside `areas`, `alone` and `held` (0: none)
    const SDL_Surface* picture = nullptr;   // its pixels, while any draw is held
    int count = 0;                          // areas in use
    bool overflowed = false;                // more drawn over than `areas` can tell: copy whole
    SDL_Rect areas[MaxAreas];               // drawn over since the picture was copied
    int aloneCount = 0;                     // draws in `alone`
    Drawn alone[MaxAlone];                  // drawn since the copy, over nothing else drawn since
    int heldCount = 0;                      // draws in `held`
    Drawn held[MaxAlone];                   // alone before the copy: shown still, awaiting the same draw
    bool keeping = true;                    // off: every whole-screen picture is copied whole (tests)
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

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool SameArea(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Notes an area (inside the screen) among those to copy again.
void AddArea(const SDL_Rect& drawn) {
    if (kept.overflowed) {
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

bool OverlapsAnArea(const SDL_Rect& area) {
    for (int i = 0; i < kept.count; ++i) {
        if (Overlap(kept.areas[i], area)) {
            return true;
        }
    }
    return false;
}

// The picture again under the held draws that `area` overlaps, and the
// draws standing alone that it overlaps become areas like any other.
void DrawingOver(const SDL_Rect& area, SDL_Surface* back) {
    for (int i = 0; i < kept.heldCount;) {
        if (Overlap(kept.held[i].area, area)) {
            CopyArea(kept.picture, back, kept.held[i].area);
            kept.held[i] = kept.held[--kept.heldCount];
        } else {
            ++i;
        }
    }
    for (int i = 0; i < kept.aloneCount;) {
        if (Overlap(kept.alone[i].area, area)) {
            AddArea(kept.alone[i].area);
            kept.alone[i] = kept.alone[--kept.aloneCount];
        } else {
            ++i;
        }
    }
}

}  // namespace

void NoteDrawnOver(const SDL_Rect& area, SDL_Surface* back) {
    const SDL_Rect screen{0, 0, ScreenWidth, ScreenHeight};
    SDL_Rect drawn;
    if (kept.identity == 0 || !SDL_IntersectRect(&area, &screen, &drawn)) {
        return;
    }
    DrawingOver(drawn, back);
    AddArea(drawn);
}

bool NoteRepeatableDraw(const SDL_Rect& area, std::uint64_t drawing, SDL_Surface* back) {
    const SDL_Rect screen{0, 0, ScreenWidth, ScreenHeight};
    SDL_Rect drawn;
    if (kept.identity == 0 || !SDL_IntersectRect(&area, &screen, &drawn)) {
        return true;
    }
    for (int i = 0; i < kept.heldCount; ++i) {
        if (kept.held[i].drawing == drawing && SameArea(kept.held[i].area, drawn)) {
            // Still shown, and nothing drawn since overlaps it (that would
            // have ended its hold): it stands alone again.
            if (kept.aloneCount < MaxAlone) {
                kept.alone[kept.aloneCount++] = kept.held[i];
            } else {
                AddArea(drawn);
            }
            kept.held[i] = kept.held[--kept.heldCount];
            return false;
        }
    }
    DrawingOver(drawn, back);
    if (!kept.overflowed && kept.aloneCount < MaxAlone && !OverlapsAnArea(drawn)) {
        kept.alone[kept.aloneCount++] = Drawn{drawing, drawn};
    } else {
        AddArea(drawn);
    }
    return true;
}

void RestoreHeldDraws(SDL_Surface* back) {
    for (int i = 0; i < kept.heldCount; ++i) {
        CopyArea(kept.picture, back, kept.held[i].area);
    }
    kept.heldCount = 0;
}

void ForgetKeptPicture() {
    kept.identity = 0;
    kept.picture = nullptr;
    kept.aloneCount = 0;
    kept.heldCount = 0;
}

void CopyWholeScreenPicture(const SDL_Surface* picture, std::uint64_t identity, SDL_Surface* back) {
    RestoreHeldDraws(back);
    long drawnOver = 0;
    for (int i = 0; i < kept.count; ++i) {
        drawnOver += AreaOf(kept.areas[i]);
    }
    if (kept.keeping && kept.identity == identity && !kept.overflowed && drawnOver < WholeCopyArea) {
        for (int i = 0; i < kept.aloneCount; ++i) {
            kept.held[i] = kept.alone[i];
        }
        kept.heldCount = kept.aloneCount;
        kept.aloneCount = 0;
        kept.picture = picture;
        for (int i = 0; i < kept.count; ++i) {
            CopyArea(picture, back, kept.areas[i]);
            // A joined area may reach over a held draw: copied there, it
            // shows the picture again.
            DrawingOver(kept.areas[i], back);
        }
    } else {
        CopyPixels(picture, back, 0, 0);
    }
    kept.identity = identity;
    kept.picture = picture;
    kept.count = 0;
    kept.overflowed = false;
    kept.aloneCount = 0;
}

void SetKeepingPictures(bool on) {
    kept.keeping = on;
}

}  // namespace sdl
