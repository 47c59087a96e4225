// Sprites: pictures with transparency made ready for blending into one
// 32-bit surface format. Each row is kept as runs of opaque pixels (copied
// whole), runs of translucent ones (blended) and the gaps of transparent
// pixels between them (skipped), the pixels already in the target's format.
// This is most of what a frame draws over its background, so it must cost
// little more than copying the pixels it covers.
#ifndef NIKU_PLATFORM_SDL_DRAW_SPRITE_H
#define NIKU_PLATFORM_SDL_DRAW_SPRITE_H

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace sdl {

// One run of a sprite's row: opaque or translucent pixels side by side.
struct SpriteRun {
    std::uint16_t x = 0;        // first column of the run
    std::uint16_t y = 0;        // its row
    std::uint16_t length = 0;   // pixels in the run
    bool opaque = false;        // copied whole (else blended by its alpha)
    std::uint32_t first = 0;    // index of its first pixel in Sprite::pixels
};

// A picture ready to blend into surfaces of one format.
struct Sprite {
    int width = 0;
    int height = 0;
    Uint32 format = 0;                  // the target format it was made for
    std::vector<std::uint32_t> pixels;  // the visible pixels in the target's format, alpha in the top byte
    std::vector<SpriteRun> runs;        // every row's runs, row after row, left to right
    std::vector<std::uint32_t> rowRuns; // row y's runs are runs[rowRuns[y]] up to runs[rowRuns[y + 1]]
    SDL_Rect visible{0, 0, 0, 0};       // the least rectangle holding every visible pixel, from the top left (w 0: none)
    std::uint64_t drawing = 0;          // names these runs and pixels: no other sprite ever has it (0: none made)
};

// A name for pixels that no drawing has had before (a sprite's, or a text's
// glyphs placed side by side), never 0.
std::uint64_t NewDrawing();

// True when sprites can be made for (and drawn into) surfaces of this
// format: 32 bits a pixel, red, green and blue a byte each in the low three
// bytes (such as XRGB8888 or XBGR8888).
bool SpriteFormatSupported(const SDL_PixelFormat* format);

// Makes the sprite of an ARGB8888 surface for targets of `format`; false
// (and no sprite) for a surface of another format, a format that
// SpriteFormatSupported refuses, or when memory runs out.
bool MakeSprite(SDL_Surface* argb, const SDL_PixelFormat* format, Sprite& sprite);

// Blends the sprite into the target (of the sprite's format) with its top
// left corner at (x, y), clipped to the target's clip rectangle. Pixels are
// blended as SDL blends a run-length encoded surface: each channel moves
// from the target's value towards the sprite's by alpha / 256, rounding down.
void DrawSprite(const Sprite& sprite, SDL_Surface* target, int x, int y);

// Draws the sprite (made for the back buffer's format) into the back buffer
// at (x, y), telling the display first that only its visible area changes;
// left out where the back buffer still shows it there from the last frame.
void DrawSpriteAt(const Sprite& sprite, int x, int y);

}  // namespace sdl

#endif
