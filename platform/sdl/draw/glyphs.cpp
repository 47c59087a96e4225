// Glyphs rasterised once and texts laid out from them.
//
// Where SDL2_ttf rasterises a text, it puts each glyph's pixels at the pen's
// whole pixel plus the glyph's left bearing, its top at the font's ascent
// less the glyph's height above the baseline, and shifts the whole line
// right (or down) by what the first glyph reaches left of the pen (or the
// tallest reaches above the ascent). A text of one character is rasterised
// the same way, so a glyph's sprite is that text, and its place in a longer
// text follows from the same sums. The pen moves by each glyph's advance and
// the face's kerning table, on every system alike; SDL2_ttf built with
// HarfBuzz (as on Linux) also moves a Latin pair such as "AV" by a face's
// positioning table, which the game's texts never meet. Where two glyphs'
// pixels meet (a slanted face), each is blended over the other; SDL2_ttf
// would merge their coverage.
#include "platform/sdl/draw/glyphs.h"

#include "platform/sdl/display/display.h"

#include <algorithm>
#include <new>
#include <unordered_map>

namespace sdl {
namespace {

struct GlyphKey {
    TTF_Font* font;
    char32_t codePoint;
    unsigned int color;  // 0xRRGGBB
    bool antialiased;
    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    size_t operator()(const GlyphKey& key) const {
        size_t hash = std::hash<const void*>()(key.font);
        hash ^= (static_cast<size_t>(key.codePoint) << 25 | key.color << 1 | (key.antialiased ? 1u : 0u)) +
                0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
        return hash;
    }
};

// A glyph as a text of its one character.
struct Glyph {
    bool provided = false;  // the font has it (or it is a control character)
    int advance = 0;  // from its pen position to the next glyph's, in pixels
    int left = 0;     // its pixels' left edge from the pen (negative: left of it)
    int top = 0;      // its pixels' top edge above the baseline
    Sprite sprite;    // the one-character text (format 0: nothing shows)
    char32_t kernedAfter = 0;  // the character before it when last laid out (0: none)
    int kerning = 0;           // the kerning after that character, in pixels
};

// The glyphs kept, by font, character, colour and smoothing; a map of nodes,
// so that the sprites stay where they are as glyphs are added.
std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> glyphs;
// Where the glyphs of the text being laid out go: kept, so that a layout
// allocates only the layout.
struct Pen {
    const Glyph* glyph;
    int x;  // the pen's whole pixel, from the text's
};
std::vector<Pen> pens;

// A text drawn lately at a place: a text laid out anew and drawn there again
// (its number changed) needs drawing only where its glyphs differ.
struct DrawnGlyph {
    std::uint64_t drawing;  // its sprite's name
    SDL_Rect box;           // where its pixels went
};
struct DrawnText {
    int x = 0;                        // where its top left corner went
    int y = 0;
    std::uint64_t drawing = 0;        // the layout's (0: none)
    SDL_Rect area{0, 0, 0, 0};        // where its pixels went
    std::vector<DrawnGlyph> glyphs;   // its glyphs, left to right
};
constexpr int DrawnTextPlaces = 8;
DrawnText drawnTexts[DrawnTextPlaces];  // the places met last, the oldest replaced
int nextDrawnText = 0;

DrawnText* DrawnAt(int x, int y) {
    for (DrawnText& drawn : drawnTexts) {
        if (drawn.drawing != 0 && drawn.x == x && drawn.y == y) {
            return &drawn;
        }
    }
    return nullptr;
}

// The least rectangle holding both (either may be empty).
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect joined;
    SDL_UnionRect(&a, &b, &joined);
    return joined;
}

SDL_Rect BoxOf(const PlacedGlyph& glyph, int x, int y) {
    const SDL_Rect& visible = glyph.sprite->visible;
    return SDL_Rect{x + glyph.x + visible.x, y + glyph.y + visible.y, visible.w, visible.h};
}

Glyph Rasterise(const GlyphKey& key, SDL_Color colour, const SDL_PixelFormat* format) {
    Glyph glyph;
    glyph.provided = key.codePoint < 0x20 || TTF_GlyphIsProvided32(key.font, static_cast<Uint32>(key.codePoint)) != 0;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    if (TTF_GlyphMetrics32(key.font, static_cast<Uint32>(key.codePoint), &minX, &maxX, &minY, &maxY,
                           &glyph.advance) != 0) {
        glyph.advance = 0;
        return glyph;
    }
    glyph.left = minX;
    glyph.top = maxY;
    SDL_Surface* surface = key.antialiased ? TTF_RenderGlyph32_Blended(key.font, static_cast<Uint32>(key.codePoint), colour)
                                           : TTF_RenderGlyph32_Solid(key.font, static_cast<Uint32>(key.codePoint), colour);
    if (surface != nullptr && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // A mono glyph comes as 8-bit pixels with a colour key: in ARGB8888
        // the key is transparent and every other pixel opaque.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = argb;
    }
    if (surface != nullptr) {
        if (!MakeSprite(surface, format, glyph.sprite)) {
            glyph.sprite = Sprite{};
        }
        SDL_FreeSurface(surface);
    }
    return glyph;
}

Glyph& Find(const GlyphKey& key, SDL_Color colour, const SDL_PixelFormat* format) {
    auto found = glyphs.find(key);
    if (found == glyphs.end()) {
        found = glyphs.emplace(key, Rasterise(key, colour, format)).first;
    }
    return found->second;
}

// The kerning between the glyph and the character before it, in pixels:
// asked of SDL2_ttf only when that character is not the one before it last
// time (a text drawn anew mostly has the neighbours it had).
int KerningAfter(Glyph& glyph, TTF_Font* font, char32_t previous, char32_t c) {
    if (glyph.kernedAfter != previous) {
        glyph.kernedAfter = previous;
        glyph.kerning = TTF_GetFontKerningSizeGlyphs32(font, static_cast<Uint32>(previous), static_cast<Uint32>(c));
    }
    return glyph.kerning;
}

// How far its one-character text moves a glyph right (or down) of the pen
// (or of the line's top) so that none of it lies left (or above).
int ShiftRight(const Glyph& glyph) {
    return std::max(0, -glyph.left);
}

int ShiftDown(const Glyph& glyph, int ascent) {
    return std::max(0, glyph.top - ascent);
}

// Where the glyphs of two layouts at one place differ: the union of the
// places of those that are not the same glyph at the same place in both.
SDL_Rect Changed(const DrawnText& before, const GlyphLayout& layout, int x, int y) {
    SDL_Rect changed{0, 0, 0, 0};
    const size_t both = std::min(before.glyphs.size(), layout.glyphs.size());
    for (size_t i = 0; i < both; ++i) {
        const SDL_Rect box = BoxOf(layout.glyphs[i], x, y);
        const DrawnGlyph& old = before.glyphs[i];
        if (layout.glyphs[i].sprite->drawing != old.drawing || !SDL_RectEquals(&box, &old.box)) {
            changed = Union(Union(changed, box), old.box);
        }
    }
    for (size_t i = both; i < layout.glyphs.size(); ++i) {
        changed = Union(changed, BoxOf(layout.glyphs[i], x, y));
    }
    for (size_t i = both; i < before.glyphs.size(); ++i) {
        changed = Union(changed, before.glyphs[i].box);
    }
    return changed;
}

// Notes the layout as the one drawn last at (x, y).
void RememberDrawn(DrawnText* drawn, const GlyphLayout& layout, int x, int y, const SDL_Rect& area) {
    if (drawn == nullptr) {
        drawn = &drawnTexts[nextDrawnText];
        nextDrawnText = (nextDrawnText + 1) % DrawnTextPlaces;
    }
    try {
        drawn->glyphs.clear();
        for (const PlacedGlyph& glyph : layout.glyphs) {
            drawn->glyphs.push_back(DrawnGlyph{glyph.sprite->drawing, BoxOf(glyph, x, y)});
        }
    } catch (const std::bad_alloc&) {
        drawn->drawing = 0;
        return;
    }
    drawn->x = x;
    drawn->y = y;
    drawn->drawing = layout.drawing;
    drawn->area = area;
}

}  // namespace

bool LayOutGlyphs(TTF_Font* font, bool antialiased, const std::u32string& codePoints, SDL_Color colour,
                  const SDL_PixelFormat* format, GlyphLayout& layout, bool* lacking) {
    layout = GlyphLayout{};
    if (!SpriteFormatSupported(format)) {
        return false;
    }
    try {
        const unsigned int color = static_cast<unsigned int>(colour.r) << 16 | colour.g << 8 | colour.b;
        const int ascent = TTF_FontAscent(font);
        const bool kerning = TTF_GetFontKerning(font) != 0;
        // First the pens and how far the line shifts, then the places.
        pens.clear();
        int pen = 0;
        int lineRight = 0;
        int lineDown = 0;
        char32_t previous = 0;
        for (char32_t c : codePoints) {
            Glyph& glyph = Find(GlyphKey{font, c, color, antialiased}, colour, format);
            if (lacking != nullptr && !glyph.provided) {
                *lacking = true;
                return false;
            }
            if (kerning && previous != 0) {
                pen += KerningAfter(glyph, font, previous, c);
            }
            previous = c;
            pens.push_back(Pen{&glyph, pen});
            lineRight = std::max(lineRight, -(pen + glyph.left));
            lineDown = std::max(lineDown, ShiftDown(glyph, ascent));
            pen += glyph.advance;
        }
        layout.glyphs.reserve(pens.size());
        for (const Pen& placed : pens) {
            const Sprite& sprite = placed.glyph->sprite;
            if (sprite.visible.w == 0) {
                continue;  // a space, or nothing rasterised
            }
            const PlacedGlyph glyph{&sprite, lineRight + placed.x - ShiftRight(*placed.glyph),
                                    lineDown - ShiftDown(*placed.glyph, ascent)};
            layout.glyphs.push_back(glyph);
            layout.visible = Union(layout.visible, BoxOf(glyph, 0, 0));
        }
    } catch (const std::bad_alloc&) {
        layout = GlyphLayout{};
        return false;
    }
    layout.drawing = NewDrawing();
    layout.format = format->format;
    return true;
}

void DrawGlyphLayout(const GlyphLayout& layout, int x, int y) {
    if (layout.visible.w == 0) {
        return;  // nothing shows
    }
    const SDL_Rect area{x + layout.visible.x, y + layout.visible.y, layout.visible.w, layout.visible.h};
    SDL_Rect part;
    DrawnText* before = DrawnAt(x, y);
    bool draw = false;
    if (before != nullptr && before->drawing != layout.drawing && SDL_RectEquals(&before->area, &area)) {
        draw = BeforeDrawingChanged(area, layout.drawing, before->drawing, Changed(*before, layout, x, y), part);
    } else {
        draw = BeforeDrawingAgain(area, layout.drawing, part);
    }
    if (before == nullptr || before->drawing != layout.drawing) {
        RememberDrawn(before, layout, x, y, area);
    }
    if (!draw) {
        return;  // shown already
    }
    SDL_Surface* back = BackBuffer();
    const SDL_Rect clip = back->clip_rect;
    const bool whole = SDL_RectEquals(&part, &area);
    if (!whole) {
        SDL_SetClipRect(back, &part);
    }
    for (const PlacedGlyph& glyph : layout.glyphs) {
        DrawSprite(*glyph.sprite, back, x + glyph.x, y + glyph.y);
    }
    if (!whole) {
        SDL_SetClipRect(back, &clip);
    }
}

std::size_t GlyphCount() {
    return glyphs.size();
}

void DropGlyphs() {
    for (DrawnText& drawn : drawnTexts) {
        drawn = DrawnText{};
    }
    glyphs.clear();
    pens = std::vector<Pen>{};
}

}  // namespace sdl
