// Texts laid out from glyphs rasterised once (glyphs.cpp). Each glyph of a
// font in a colour is rasterised by SDL2_ttf the first time a text needs it,
// as a text of that one character, and kept as a sprite; a text is its
// glyphs placed side by side by their advances (and the font's kerning), at
// the places SDL2_ttf gives them when it rasterises the text whole. A text
// whose number changed costs the placing of its glyphs and the blends of
// their pixels, nothing rasterised. Used by text.cpp.
#ifndef NIKU_PLATFORM_SDL_DRAW_GLYPHS_H
#define NIKU_PLATFORM_SDL_DRAW_GLYPHS_H

#include "platform/sdl/draw/sprite.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sdl {

// One glyph of a laid-out text.
struct PlacedGlyph {
    const Sprite* sprite = nullptr;  // the glyph's one-character text, kept by the glyph cache
    int x = 0;                       // its top left corner, from the text's
    int y = 0;
};

// A text laid out, ready to draw into surfaces of one format.
struct GlyphLayout {
    std::vector<PlacedGlyph> glyphs;  // the glyphs that show, left to right
    SDL_Rect visible{0, 0, 0, 0};     // the least rectangle holding their pixels, from the top left (w 0: none)
    std::uint64_t drawing = 0;        // names these glyphs at these places (0: not laid out)
    Uint32 format = 0;                // the target format the glyphs' sprites were made for
};

// Lays out the code points with the font (antialiased: smoothed glyphs, else
// mono) in the colour for targets of `format`; false (and no layout) when
// sprites cannot be made for that format or memory runs out. A character the
// font lacks is its missing-glyph box, as SDL2_ttf draws it, unless `lacking`
// is given: then the layout stops there, false, and *lacking is set.
bool LayOutGlyphs(TTF_Font* font, bool antialiased, const std::u32string& codePoints, SDL_Color colour,
                  const SDL_PixelFormat* format, GlyphLayout& layout, bool* lacking);

// Draws the layout (made for the back buffer's format) into the back buffer
// with the text's top left corner at (x, y); left out where the back buffer
// still shows it there from the last frame, and where it still shows the
// text drawn at (x, y) before, drawn only where their glyphs differ.
void DrawGlyphLayout(const GlyphLayout& layout, int x, int y);

// The glyphs kept now.
std::size_t GlyphCount();

// Forgets every glyph. Layouts point at the glyphs' sprites: they must go
// first.
void DropGlyphs();

}  // namespace sdl

#endif
