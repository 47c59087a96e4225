// The fonts opened, and how a text is drawn with a face name (text.h): in
// the face the name resolves to when it has every character, with
// look-alikes where it has only those, else in another face that has the
// whole text (SDL2_ttf has no glyph fallback of its own).
#include "platform/sdl/draw/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace sdl {
namespace {

// The key of an open TTF_Font: face file, face index, size, mono hinting, italic.
using OpenFontKey = std::tuple<std::string, int, int, bool, bool>;

// Every TTF_Font opened, kept till the end, and how many were opened.
std::map<OpenFontKey, TTF_Font*> openFonts;
std::uint64_t fontsOpened = 0;

std::u32string ToUtf32(const std::string& utf8) {
    char* out = SDL_iconv_string("UTF-32LE", "UTF-8", utf8.c_str(), utf8.size() + 1);
    std::u32string codePoints = out != nullptr ? reinterpret_cast<const char32_t*>(out) : U"";
    SDL_free(out);
    return codePoints;
}

std::string ToUtf8(const std::u32string& codePoints) {
    char* out = SDL_iconv_string("UTF-8", "UTF-32LE", reinterpret_cast<const char*>(codePoints.c_str()),
                                 (codePoints.size() + 1) * sizeof(char32_t));
    std::string utf8 = out != nullptr ? out : "";
    SDL_free(out);
    return utf8;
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

std::u32string Missing(TTF_Font* font, const std::u32string& codePoints) {
    std::u32string missing;
    for (char32_t c : codePoints) {
        if (!Provided(font, c) && missing.find(c) == std::u32string::npos) {
            missing.push_back(c);
        }
    }
    std::sort(missing.begin(), missing.end());
    return missing;
}

}  // namespace

TTF_Font* OpenFont(const FaceFile& face, int size, bool mono, bool italic) {
    if (face.path.empty()) {
        return nullptr;
    }
    OpenFontKey key{face.path, face.index, size, mono, italic};
    if (auto found = openFonts.find(key); found != openFonts.end()) {
        return found->second;
    }
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), size, face.index);
    if (font != nullptr) {
        ++fontsOpened;
        TTF_SetFontHinting(font, mono ? TTF_HINTING_MONO : TTF_HINTING_NORMAL);
        if (italic) {
            TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
        }
    }
    openFonts.emplace(key, font);
    return font;
}

std::uint64_t FontsOpened() {
    return fontsOpened;
}

void CloseFonts() {
    for (auto& [key, font] : openFonts) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    openFonts.clear();
}

TextFace ChooseTextFace(const std::string& faceName, int size, const std::string& utf8Text) {
    TextFace choice;
    choice.face = ResolveFace(faceName);
    choice.text = utf8Text;
    TTF_Font* font = OpenFont(choice.face, size, false, false);
    if (font == nullptr) {
        return choice;
    }
    const std::u32string codePoints = ToUtf32(utf8Text);
    std::u32string missing = Missing(font, codePoints);
    if (missing.empty()) {
        choice.allProvided = true;
        return choice;
    }
    // Look-alikes the face has (the wave dash for the fullwidth tilde).
    std::u32string substituted = codePoints;
    for (char32_t& c : substituted) {
        if (!Provided(font, c)) {
            char32_t alike = LookAlike(c);
            if (alike != 0 && Provided(font, alike)) {
                c = alike;
            }
        }
    }
    if (Missing(font, substituted).empty()) {
        choice.text = ToUtf8(substituted);
        choice.allProvided = true;
        return choice;
    }
    // Another face that has every character of the text draws it whole.
    std::u32string all = codePoints;
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    all.erase(std::remove_if(all.begin(), all.end(), [](char32_t c) { return c < 0x20; }), all.end());
    FaceFile covering = FaceCovering(all, FaceWeight(faceName));
    if (!covering.path.empty()) {
        if (TTF_Font* other = OpenFont(covering, size, false, false); other != nullptr) {
            choice.face = covering;
            choice.fallback = true;
            choice.allProvided = Missing(other, codePoints).empty();
        }
    }
    return choice;
}

}  // namespace sdl
