// The last whole-screen picture the back buffer holds, and the areas drawn
// over it since. Overlapping areas are joined where the join covers no more
// than the two did apart (the items of a lane, fifty pixels apart, become one
// strip); when the areas are many, or cover most of the screen, the picture is
// copied whole, which costs no more.
//
// A draw that nothing drawn after it overlaps (the character over the items
// reaching it, a score, a life icon) is on top: at the next copy its area is
// not copied again but held, still showing it, except where the areas copied
// again reach into it. If that frame draws the same at the same place, only
// that part is drawn again (nothing at all where no area reached it), and
// the draw is on top again. Anything drawn over a held draw first has the
// picture copied again under the part it covers; a held draw not drawn again
// by the time the frame is read or presented has the picture copied again
// under all of it.
#include "platform/sdl/display/redraw.h"

#include "platform/sdl/display/display.h"

#include <algorithm>

namespace sdl {
namespace {

constexpr int MaxAreas = 32;
constexpr int MaxOnTop = 16;
constexpr long WholeCopyArea = static_cast<long>(ScreenWidth) * ScreenHeight * 3 / 4;

// A draw, as a later one is compared with it.
struct Drawn {
    std::uint64_t drawing = 0;     // what was drawn (NoteRepeatableDraw)
    SDL_Rect area{0, 0, 0, 0};     // where, inside the screen
    SDL_Rect redrawn{0, 0, 0, 0};  // held: the part of `area` showing the picture again (w 0: none)
};

// The back buffer as the last whole-screen picture left it.
struct Kept {
    std::uint64_t identity = 0;            // the back buffer holds this picture outside `areas`, `onTop` and `held` (0: none)
    const SDL_Surface* picture = nullptr;  // its pixels
    int count = 0;                         // areas in use
    bool overflowed = false;               // more drawn over than `areas` can tell: copy whole
    SDL_Rect areas[MaxAreas];              // drawn over since the picture was copied
    int onTopCount = 0;                    // draws in `onTop`
    Drawn onTop[MaxOnTop];                 // drawn since the copy, and nothing drawn since over them
    int heldCount = 0;                     // draws in `held`
    Drawn held[MaxOnTop];                  // on top before the copy: shown still, but for `redrawn`
    bool keeping = true;                   // off: every whole-screen picture is copied whole (tests)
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

// SDL_HasIntersection, inline: asked for every draw against every draw on top.
bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Within(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Copies the picture into `outer` but for `inner` (inside it, or w 0: none),
// as up to four bands.
void CopyOutside(const SDL_Rect& outer, const SDL_Rect& inner, SDL_Surface* back) {
    if (inner.w == 0) {
        CopyArea(kept.picture, back, outer);
        return;
    }
    const SDL_Rect bands[4] = {
        {outer.x, outer.y, outer.w, inner.y - outer.y},
        {outer.x, inner.y + inner.h, outer.w, outer.y + outer.h - inner.y - inner.h},
        {outer.x, inner.y, inner.x - outer.x, inner.h},
        {inner.x + inner.w, inner.y, outer.x + outer.w - inner.x - inner.w, inner.h},
    };
    for (const SDL_Rect& band : bands) {
        if (band.w > 0 && band.h > 0) {
            CopyArea(kept.picture, back, band);
        }
    }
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

// The held draw has the picture again under `part` (of its area): its
// redrawn part grows to a rectangle holding it (the pixels that takes in
// still showed the held draw).
void CopyAgainUnder(Drawn& held, const SDL_Rect& part, SDL_Surface* back) {
    if (held.redrawn.w != 0 && Within(part, held.redrawn)) {
        return;
    }
    const SDL_Rect grown = held.redrawn.w == 0 ? part : Joined(held.redrawn, part);
    CopyOutside(grown, held.redrawn, back);
    held.redrawn = grown;
}

// Something is drawn over `area` (inside the screen): the held draws it
// reaches have the picture again under the part it covers, and the draws on
// top that it overlaps are on top no more.
void DrawingOver(const SDL_Rect& area, SDL_Surface* back) {
    for (int i = 0; i < kept.heldCount; ++i) {
        Drawn& held = kept.held[i];
        SDL_Rect part;
        if (Overlap(held.area, area) && SDL_IntersectRect(&held.area, &area, &part)) {
            CopyAgainUnder(held, part, back);
        }
    }
    for (int i = 0; i < kept.onTopCount;) {
        if (Overlap(kept.onTop[i].area, area)) {
            AddArea(kept.onTop[i].area);
            kept.onTop[i] = kept.onTop[--kept.onTopCount];
        } else {
            ++i;
        }
    }
}

// The draw (inside the screen) is on top of everything drawn so far.
void PutOnTop(std::uint64_t drawing, const SDL_Rect& drawn) {
    if (!kept.overflowed && kept.onTopCount < MaxOnTop) {
        kept.onTop[kept.onTopCount++] = Drawn{drawing, drawn, SDL_Rect{0, 0, 0, 0}};
    } else {
        AddArea(drawn);
    }
}

// The part of `area` inside the screen, when the back buffer holds a known
// picture (else there is nothing to note).
bool NotedPart(const SDL_Rect& area, SDL_Rect& drawn) {
    const SDL_Rect screen{0, 0, ScreenWidth, ScreenHeight};
    return kept.identity != 0 && SDL_IntersectRect(&area, &screen, &drawn);
}

}  // namespace

void NoteDrawnOver(const SDL_Rect& area, SDL_Surface* back) {
    SDL_Rect drawn;
    if (!NotedPart(area, drawn)) {
        return;
    }
    DrawingOver(drawn, back);
    AddArea(drawn);
}

bool NoteRepeatableDraw(const SDL_Rect& area, std::uint64_t drawing, SDL_Surface* back, SDL_Rect& part) {
    return NoteChangedDraw(area, drawing, drawing, SDL_Rect{0, 0, 0, 0}, back, part);
}

bool NoteChangedDraw(const SDL_Rect& area, std::uint64_t drawing, std::uint64_t shown, const SDL_Rect& changed,
                     SDL_Surface* back, SDL_Rect& part) {
    part = area;
    SDL_Rect drawn;
    if (!NotedPart(area, drawn)) {
        return true;
    }
    bool shownStill = false;
    for (int i = 0; i < kept.heldCount; ++i) {
        Drawn& held = kept.held[i];
        if (held.drawing == shown && SDL_RectEquals(&held.area, &drawn)) {
            // Shown still but for the part the picture was copied under
            // again, and what changed, under which it is copied again now.
            SDL_Rect change;
            if (SDL_IntersectRect(&changed, &drawn, &change)) {
                CopyAgainUnder(held, change, back);
            }
            part = held.redrawn;
            held = kept.held[--kept.heldCount];
            shownStill = true;
            break;
        }
    }
    DrawingOver(drawn, back);  // ends the draws on top that it covers
    PutOnTop(drawing, drawn);
    return !shownStill || part.w != 0;
}

void RestoreHeldDraws(SDL_Surface* back) {
    for (int i = 0; i < kept.heldCount; ++i) {
        CopyOutside(kept.held[i].area, kept.held[i].redrawn, back);
    }
    kept.heldCount = 0;
}

void ForgetKeptPicture() {
    kept.identity = 0;
    kept.picture = nullptr;
    kept.onTopCount = 0;
    kept.heldCount = 0;
}

void CopyWholeScreenPicture(const SDL_Surface* picture, std::uint64_t identity, SDL_Surface* back) {
    RestoreHeldDraws(back);
    long drawnOver = 0;
    for (int i = 0; i < kept.count; ++i) {
        drawnOver += AreaOf(kept.areas[i]);
    }
    kept.picture = picture;
    const int onTop = kept.onTopCount;
    kept.onTopCount = 0;
    if (kept.keeping && kept.identity == identity && !kept.overflowed && drawnOver < WholeCopyArea) {
        std::copy(kept.onTop, kept.onTop + onTop, kept.held);
        kept.heldCount = onTop;
        for (int i = 0; i < kept.count; ++i) {
            CopyArea(picture, back, kept.areas[i]);
            DrawingOver(kept.areas[i], back);  // where it reaches into held draws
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
