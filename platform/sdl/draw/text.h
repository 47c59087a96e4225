// The pieces of text drawing below text.cpp (text_face.cpp) and those the
// test hooks look at, beside what draw.h offers.
#ifndef NIKU_PLATFORM_SDL_DRAW_TEXT_H
#define NIKU_PLATFORM_SDL_DRAW_TEXT_H

#include "platform/sdl/draw/fonts.h"

#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace sdl {

// How a text is drawn with a face name.
struct TextFace {
    const FaceFile* face = nullptr;  // the face that renders the text (kept by fonts.cpp)
    bool fallback = false;           // the named face lacked glyphs: another face renders it
    bool allProvided = false;        // the rendering face provides every character of the text
};

// TTF_Font objects opened so far.
std::uint64_t FontsOpened();
// Closes every font opened.
void CloseFonts();

// Chooses the face for a UTF-8 text drawn with a face name (UTF-8) at a
// size; where the face has look-alikes of characters it lacks, they take
// their place in `utf8Text`.
TextFace ChooseTextFace(std::string_view faceName, int size, std::string& utf8Text);
// The UTF-8 text rendered by SDL2_ttf in the face ChooseTextFace gives it
// (its look-alikes put in `utf8Text`), mono (8-bit pixels, the background as
// the colour key) or smoothed (ARGB), slanted or not; null when nothing
// shows. The caller frees it.
SDL_Surface* RenderText(std::string_view faceName, int size, bool mono, bool italic, std::string& utf8Text,
                        SDL_Color colour);

// Counters of the text cache since InitPlatform.
struct TextCacheCounters {
    std::uint64_t hits = 0;    // draws served from the cache
    std::uint64_t misses = 0;  // draws that rasterised the text
    std::uint64_t fontOpens = 0;  // TTF_Font objects opened
    std::size_t entries = 0;   // texts held now
};
TextCacheCounters TextCacheCountersNow();

// The most texts the text cache holds (a screen of the game draws a few);
// the one drawn least lately goes first.
constexpr std::size_t TextCacheCapacity = 32;

}  // namespace sdl

#endif
