// The fonts opened, and how a text is drawn with a face name (text.h): in
// the face the name resolves to when it has every character, with
// look-alikes where it has only those, else in another face that has the
// whole text (SDL2_ttf has no glyph fallback of its own). Choosing takes
// no allocation once its buffer has grown to the texts' length.
#include "platform/sdl/draw/text.h"

#include "platform/common/utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <vector>

namespace sdl {
namespace {

// An open TTF_Font and what it was opened as.
struct OpenedFont {
    const FaceFile* face;
    int size;
    bool mono;
    bool italic;
    TTF_Font* font;  // null: it could not be opened
};

// Every TTF_Font opened, kept till the end, and how many were opened.
std::vector<OpenedFont> openFonts;
std::uint64_t fontsOpened = 0;

// The text with look-alikes in place, before it takes the text's place.
std::string substituted;

// The code point at utf8[at] (U+FFFD for a byte that starts no character),
// with `at` moved past it.
char32_t NextCodePoint(const std::string& utf8, size_t& at) {
    char32_t c = 0;
    const size_t length = platform::ReadUtf8(utf8, at, c);
    at += length > 0 ? length : 1;
    return length > 0 ? c : 0xFFFD;
}

// A character that looks the same, for faces that have only one of a pair.
// CP932 0x8160 decodes to U+FF5E FULLWIDTH TILDE; many Japanese faces draw
// the wave dash U+301C instead (the game's "～　R E A D Y　～").
char32_t LookAlike(char32_t c) {
    switch (c) {
        case 0xFF5E: return 0x301C;  // FULLWIDTH TILDE -> WAVE DASH
        case 0x301C: return 0xFF5E;
        case 0xFF0D: return 0x2212;  // FULLWIDTH HYPHEN-MINUS -> MINUS SIGN
        case 0x2212: return 0xFF0D;
        case 0x2015: return 0x2014;  // HORIZONTAL BAR -> EM DASH
        case 0x2014: return 0x2015;
        case 0x2225: return 0x2016;  // PARALLEL TO -> DOUBLE VERTICAL LINE
        case 0x2016: return 0x2225;
        case 0xFFE0: return 0x00A2;  // FULLWIDTH CENT SIGN -> CENT SIGN
        case 0xFFE1: return 0x00A3;  // FULLWIDTH POUND SIGN -> POUND SIGN
        case 0xFFE2: return 0x00AC;  // FULLWIDTH NOT SIGN -> NOT SIGN
        default: return 0;
    }
}

bool Provided(TTF_Font* font, char32_t c) {
    return c < 0x20 || TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
}

bool ProvidesAll(TTF_Font* font, const std::string& utf8) {
    for (size_t at = 0; at < utf8.size();) {
        if (!Provided(font, NextCodePoint(utf8, at))) {
            return false;
        }
    }
    return true;
}

// The face at the size, mono-hinted or not, slanted or not: opened once and
// kept till CloseFonts (null when it cannot be opened).
TTF_Font* OpenFont(const FaceFile& face, int size, bool mono, bool italic) {
    if (face.path.empty()) {
        return nullptr;
    }
    for (const OpenedFont& open : openFonts) {
        if (open.face == &face && open.size == size && open.mono == mono && open.italic == italic) {
            return open.font;
        }
    }
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), size, face.index);
    if (font != nullptr) {
        ++fontsOpened;
        TTF_SetFontHinting(font, mono ? TTF_HINTING_MONO : TTF_HINTING_NORMAL);
        if (italic) {
            TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
        }
    }
    openFonts.push_back(OpenedFont{&face, size, mono, italic, font});
    return font;
}

}  // namespace

std::uint64_t FontsOpened() {
    return fontsOpened;
}

void CloseFonts() {
    for (const OpenedFont& open : openFonts) {
        if (open.font != nullptr) {
            TTF_CloseFont(open.font);
        }
    }
    openFonts.clear();
}

TextFace ChooseTextFace(std::string_view faceName, int size, std::string& utf8Text) {
    TextFace choice{&ResolveFace(faceName)};
    TTF_Font* font = OpenFont(*choice.face, size, false, false);
    if (font == nullptr || ProvidesAll(font, utf8Text)) {
        choice.allProvided = font != nullptr;
        return choice;
    }
    // Look-alikes the face has (the wave dash for the fullwidth tilde).
    substituted.clear();
    for (size_t at = 0; at < utf8Text.size();) {
        const char32_t c = NextCodePoint(utf8Text, at);
        const char32_t alike = Provided(font, c) ? 0 : LookAlike(c);
        platform::AppendUtf8(substituted, alike != 0 && Provided(font, alike) ? alike : c);
    }
    if (ProvidesAll(font, substituted)) {
        utf8Text.swap(substituted);
        choice.allProvided = true;
        return choice;
    }
    // Another face that has every character of the text draws it whole.
    for (const FaceFile* other : FacesNearest(faceName)) {
        TTF_Font* otherFont = OpenFont(*other, size, false, false);
        if (other != choice.face && otherFont != nullptr && ProvidesAll(otherFont, utf8Text)) {
            return TextFace{other, true, true};
        }
    }
    return choice;
}

SDL_Surface* RenderText(std::string_view faceName, int size, bool mono, bool italic, std::string& utf8Text,
                        SDL_Color colour) {
    if (utf8Text.empty()) {
        return nullptr;
    }
    const TextFace choice = ChooseTextFace(faceName, size, utf8Text);
    TTF_Font* font = OpenFont(*choice.face, size, mono, italic);
    if (font == nullptr) {
        return nullptr;
    }
    return mono ? TTF_RenderUTF8_Solid(font, utf8Text.c_str(), colour)
                : TTF_RenderUTF8_Blended(font, utf8Text.c_str(), colour);
}

}  // namespace sdl
