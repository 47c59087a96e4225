// The pieces of text drawing the test hooks look at (text.cpp), beside
// what draw.h offers.
#ifndef NIKU_PLATFORM_SDL_DRAW_TEXT_H
#define NIKU_PLATFORM_SDL_DRAW_TEXT_H

#include "platform/sdl/draw/fonts.h"

#include <cstdint>
#include <string>

namespace sdl {

// How a text is drawn with a face: which face file renders it and whether
// every character is then provided.
struct TextFace {
    FaceFile face;                // the face that renders the text
    std::string text;             // the UTF-8 text rendered (after substitutions)
    bool fallback = false;        // the named face lacked glyphs: another face renders it
    bool allProvided = false;     // the rendering face provides every character of text
};

// Chooses the face for a UTF-8 text drawn with a face name (UTF-8) at a size.
TextFace ChooseTextFace(const std::string& faceName, int size, const std::string& utf8Text);

// Counters of the text cache since InitPlatform.
struct TextCacheCounters {
    std::uint64_t hits = 0;    // draws served from the cache
    std::uint64_t misses = 0;  // draws that rasterised the text
    std::uint64_t fontOpens = 0;  // TTF_Font objects opened
    std::size_t entries = 0;   // texts held now
    std::size_t glyphs = 0;    // glyphs held now (glyphs.h)
};
TextCacheCounters TextCacheCountersNow();

// The most entries the text cache holds; the least recently drawn goes first.
constexpr std::size_t TextCacheCapacity = 256;
// The glyphs kept before a new text drops them all (and every text with
// them): the game's texts need a few hundred.
constexpr std::size_t GlyphCapacity = 4096;

}  // namespace sdl

#endif
