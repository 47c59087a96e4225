// Text: fonts on SDL2_ttf, the default font, text drawing and the text cache.
//
// A font is a face name, a size and a type (the default font is not
// anti-aliased: its glyphs are rendered mono, every pixel fully on or off;
// font type 2 is anti-aliased). Each text is laid out once from its glyphs
// (glyphs.h: each rasterised once) and kept in a cache keyed by font, the
// game's own CP932 bytes and colour, so that a frame that draws the same
// texts as the last one lays out nothing and decodes nothing, and a text
// whose number changed rasterises nothing but glyphs never drawn before. The
// cache holds at most TextCacheCapacity texts and drops the least recently
// drawn first. Where the back buffer's format takes no sprites, each text is
// rasterised whole into a surface instead and blitted by SDL.
#include "platform/sdl/draw/text.h"

#include "platform/common/report.h"
#include "platform/common/text_encoding.h"
#include "platform/sdl/display/display.h"
#include "platform/sdl/draw/draw.h"
#include "platform/sdl/draw/glyphs.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <list>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace sdl {
namespace {

// What a font handle (or the default font) stands for.
struct FontSpec {
    std::string face;          // face name as the game gave it, decoded to UTF-8
    int size = 16;             // pixel size (the TrueType size at 72 dpi)
    bool antialiased = false;  // smoothed glyphs (font type 2) or mono
    bool italic = false;       // slanted
    // By every field (not <=>: the browser build's C++ library has no
    // three-way comparison of strings yet).
    bool operator<(const FontSpec& other) const {
        return std::tie(face, size, antialiased, italic) < std::tie(other.face, other.size, other.antialiased, other.italic);
    }
};

// The key of an open TTF_Font: face file, face index, size, mono hinting, italic.
using OpenFontKey = std::tuple<std::string, int, int, bool, bool>;

// The key of a cached text: interned font id, colour, the text's CP932 bytes.
struct TextKey {
    int font;
    unsigned int color;
    std::string text;
};

// A text to look up, without a copy of its bytes: a draw that hits the cache
// allocates nothing.
struct TextKeyView {
    int font;
    unsigned int color;
    std::string_view text;
};

struct TextKeyHash {
    using is_transparent = void;
    size_t operator()(const TextKeyView& key) const {
        size_t hash = std::hash<std::string_view>()(key.text);
        hash ^= std::hash<unsigned long long>()((static_cast<unsigned long long>(key.font) << 32) |
                                                key.color) +
                0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
        return hash;
    }
    size_t operator()(const TextKey& key) const { return (*this)(TextKeyView{key.font, key.color, key.text}); }
};

struct TextKeyEqual {
    using is_transparent = void;
    static TextKeyView View(const TextKey& key) { return TextKeyView{key.font, key.color, key.text}; }
    static TextKeyView View(const TextKeyView& key) { return key; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
        TextKeyView left = View(a);
        TextKeyView right = View(b);
        return left.font == right.font && left.color == right.color && left.text == right.text;
    }
};

// A text made ready to draw.
struct CachedText {
    TextKey key;
    GlyphLayout layout;              // its glyphs placed (drawing 0: not laid out)
    SDL_Surface* surface = nullptr;  // or rasterised whole, where the back buffer takes no sprites
                                     // (null: neither; a text that renders to nothing)
};

// The face a font draws most texts with: the face its name resolves to.
struct NamedFace {
    bool opened = false;      // looked for
    TTF_Font* font = nullptr; // the face at the font's size and type (null: none)
};

// The text subsystem's state.
struct TextState {
    std::vector<int> handles;                      // font handle -> interned font id
    std::string defaultFaceCp932;                  // the default font's face, as the game gave it
    FontSpec defaultFont;                          // the default font
    int defaultFontId = -1;                        // interned id of defaultFont
    std::map<FontSpec, int> fontIds;               // interned ids of fonts, for cache keys
    std::vector<FontSpec> fontsById;               // id -> font
    std::vector<NamedFace> namedFaces;             // id -> the face its name resolves to
    std::u32string codePoints;                     // the text being made ready, kept for its capacity
    std::map<OpenFontKey, TTF_Font*> openFonts;    // every TTF_Font opened, kept till the end
    std::list<CachedText> lru;                     // cached texts, most recently drawn first
    std::unordered_map<TextKey, std::list<CachedText>::iterator, TextKeyHash, TextKeyEqual> index;  // key -> lru entry
    TextCacheCounters counters;                    // hits, misses, opens
    bool started = false;                          // TTF_Init done
};

TextState text;

int InternFont(const FontSpec& spec) {
    auto found = text.fontIds.find(spec);
    if (found != text.fontIds.end()) {
        return found->second;
    }
    int id = static_cast<int>(text.fontsById.size());
    text.fontsById.push_back(spec);
    text.namedFaces.push_back(NamedFace{});
    text.fontIds.emplace(spec, id);
    return id;
}

TTF_Font* OpenFont(const FaceFile& face, int size, bool mono, bool italic) {
    if (face.path.empty()) {
        return nullptr;
    }
    OpenFontKey key{face.path, face.index, size, mono, italic};
    if (auto found = text.openFonts.find(key); found != text.openFonts.end()) {
        return found->second;
    }
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), size, face.index);
    if (font != nullptr) {
        ++text.counters.fontOpens;
        TTF_SetFontHinting(font, mono ? TTF_HINTING_MONO : TTF_HINTING_NORMAL);
        if (italic) {
            TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
        }
    }
    text.openFonts.emplace(key, font);
    return font;
}

void ToUtf32(const std::string& utf8, std::u32string& out) {
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        char32_t c = 0xFFFD;
        size_t length = 1;
        if (byte < 0x80) {
            c = byte;
        } else if ((byte >> 5) == 0x6 && i + 1 < utf8.size()) {
            c = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            length = 2;
        } else if ((byte >> 4) == 0xE && i + 2 < utf8.size()) {
            c = ((byte & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
            length = 3;
        } else if ((byte >> 3) == 0x1E && i + 3 < utf8.size()) {
            c = ((byte & 0x07u) << 18) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 12) |
                ((static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu) << 6) |
                (static_cast<unsigned char>(utf8[i + 3]) & 0x3Fu);
            length = 4;
        }
        out.push_back(c);
        i += length;
    }
}

std::u32string ToUtf32(const std::string& utf8) {
    std::u32string out;
    ToUtf32(utf8, out);
    return out;
}

std::string ToUtf8(const std::u32string& codePoints) {
    std::string out;
    for (char32_t c : codePoints) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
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

// The face a font's name resolves to, at the font's size and type (null:
// none), opened once.
TTF_Font* NamedFont(int fontId) {
    NamedFace& named = text.namedFaces[static_cast<size_t>(fontId)];
    if (!named.opened) {
        const FontSpec& spec = text.fontsById[static_cast<size_t>(fontId)];
        named.font = OpenFont(ResolveFace(spec.face), spec.size, !spec.antialiased, spec.italic);
        named.opened = true;
    }
    return named.font;
}

// The face ChooseTextFace chooses for a text, at the font's size and type,
// and the code points it draws.
TTF_Font* ChosenFont(const FontSpec& spec, const std::string& utf8, std::u32string& codePoints) {
    TextFace choice = ChooseTextFace(spec.face, spec.size, utf8);
    ToUtf32(choice.text, codePoints);
    return OpenFont(choice.face, spec.size, !spec.antialiased, spec.italic);
}

// Rasterises a text whole into a surface (SDL blits it).
SDL_Surface* RasteriseWhole(TTF_Font* font, bool antialiased, const std::u32string& codePoints, SDL_Color colour) {
    const std::string utf8 = ToUtf8(codePoints);
    SDL_Surface* surface = antialiased ? TTF_RenderUTF8_Blended(font, utf8.c_str(), colour)
                                       : TTF_RenderUTF8_Solid(font, utf8.c_str(), colour);
    if (surface != nullptr && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // A mono text comes as 8-bit pixels with a colour key: made into
        // ARGB8888, the key transparent and every other pixel opaque.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = argb;
    }
    if (surface != nullptr) {
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    }
    return surface;
}

// Makes a new cache entry ready to draw into the back buffer.
void Prepare(const FontSpec& spec, int fontId, unsigned int color, CachedText& entry) {
    const std::string utf8 = platform::DecodeCp932(entry.key.text);
    if (utf8.empty()) {
        return;
    }
    const SDL_Color colour{static_cast<Uint8>((color >> 16) & 0xFF), static_cast<Uint8>((color >> 8) & 0xFF),
                           static_cast<Uint8>(color & 0xFF), 255};
    const SDL_PixelFormat* format = BackBuffer()->format;
    std::u32string& codePoints = text.codePoints;
    ToUtf32(utf8, codePoints);
    if (!SpriteFormatSupported(format)) {
        if (TTF_Font* font = ChosenFont(spec, utf8, codePoints); font != nullptr) {
            entry.surface = RasteriseWhole(font, spec.antialiased, codePoints, colour);
        }
        return;
    }
    // Most texts: every character in the named face, found as its glyphs are.
    TTF_Font* named = NamedFont(fontId);
    bool lacking = false;
    if (named != nullptr && (LayOutGlyphs(named, spec.antialiased, codePoints, colour, format, entry.layout, &lacking) ||
                             !lacking)) {
        return;
    }
    if (TTF_Font* font = ChosenFont(spec, utf8, codePoints); font != nullptr) {
        LayOutGlyphs(font, spec.antialiased, codePoints, colour, format, entry.layout, nullptr);
    }
}

// Empties the text cache and then the glyphs its texts point at.
void DropTextsAndGlyphs() {
    DropTextCache();
    DropGlyphs();
}

void FreeEntry(CachedText& entry) {
    SDL_FreeSurface(entry.surface);
    entry.surface = nullptr;
}

// The cached text, made ready on a miss.
const CachedText& Lookup(int fontId, std::string_view cp932, unsigned int color) {
    if (auto found = text.index.find(TextKeyView{fontId, color, cp932}); found != text.index.end()) {
        ++text.counters.hits;
        text.lru.splice(text.lru.begin(), text.lru, found->second);
        return *found->second;
    }
    ++text.counters.misses;
    if (GlyphCount() >= GlyphCapacity) {
        DropTextsAndGlyphs();
    }
    while (text.lru.size() >= TextCacheCapacity) {
        CachedText& oldest = text.lru.back();
        FreeEntry(oldest);
        text.index.erase(oldest.key);
        text.lru.pop_back();
    }
    text.lru.push_front(CachedText{TextKey{fontId, color, std::string(cp932)}, GlyphLayout{}, nullptr});
    CachedText& entry = text.lru.front();
    Prepare(text.fontsById[static_cast<size_t>(fontId)], fontId, color, entry);
    text.index.emplace(entry.key, text.lru.begin());
    return entry;
}

int DrawText(int x, int y, int fontId, std::string_view cp932, unsigned int color) {
    const CachedText* cached = &Lookup(fontId, cp932, color);
    SDL_Surface* back = BackBuffer();
    if (cached->layout.drawing != 0 && cached->layout.format != back->format->format) {
        // A new back buffer of another format: every glyph is made again.
        DropTextsAndGlyphs();
        cached = &Lookup(fontId, cp932, color);
    }
    if (cached->layout.drawing != 0) {
        DrawGlyphLayout(cached->layout, x, y);
        return 0;
    }
    if (cached->surface == nullptr) {
        return 0;
    }
    SDL_Rect destination{x, y, cached->surface->w, cached->surface->h};
    BeforeDrawing(destination, false);
    return SDL_BlitSurface(cached->surface, nullptr, back, &destination) == 0 ? 0 : -1;
}

void UpdateDefaultFontId() {
    text.defaultFontId = InternFont(text.defaultFont);
}

}  // namespace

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

TextCacheCounters TextCacheCountersNow() {
    TextCacheCounters counters = text.counters;
    counters.entries = text.lru.size();
    counters.glyphs = GlyphCount();
    return counters;
}

bool StartText(std::string& reason) {
    if (TTF_Init() != 0) {
        reason = std::string("cannot start font rendering: ") + TTF_GetError();
        return false;
    }
    text.started = true;
    if (text.defaultFaceCp932.empty()) {
        // The start face, unless the game set one before InitPlatform.
        text.defaultFaceCp932 = platform::EncodeCp932("ＭＳ ゴシック");
        text.defaultFont.face = "ＭＳ ゴシック";
    }
    UpdateDefaultFontId();
    // Resolve the start face now, so that a machine without fonts says so at
    // start-up. The game still runs: its pictures carry most of what a player
    // reads, and a text without a face is simply not drawn.
    if (ResolveFace(text.defaultFont.face).path.empty()) {
        platform::ReportLine("no font found, texts will not show (" + MissingFontsAdvice() + ")");
    }
    return true;
}

void DropTextCache() {
    for (CachedText& cached : text.lru) {
        FreeEntry(cached);
    }
    text.lru.clear();
    text.index.clear();
}

void EndText() {
    DropTextsAndGlyphs();
    for (auto& [key, font] : text.openFonts) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    text.openFonts.clear();
    if (text.started) {
        TTF_Quit();
    }
    ForgetFaces();
    text = TextState{};
}

void SetDefaultTextSize(int size) {
    if (size <= 0 || size == sdl::text.defaultFont.size) {
        return;
    }
    text.defaultFont.size = size;
    UpdateDefaultFontId();
}

void SetDefaultTextFace(const char* cp932Face) {
    if (text.defaultFaceCp932 == cp932Face) {
        return;
    }
    text.defaultFaceCp932 = cp932Face;
    text.defaultFont.face = platform::DecodeCp932(cp932Face);
    UpdateDefaultFontId();
}

int CreateTextFont(const char* cp932Face, int size, bool antialiased, bool italic) {
    FontSpec spec{platform::DecodeCp932(cp932Face), size > 0 ? size : 16, antialiased, italic};
    if (ResolveFace(spec.face).path.empty()) {
        return -1;
    }
    text.handles.push_back(InternFont(spec));
    return static_cast<int>(text.handles.size() - 1);
}

int DrawTextWithDefault(int x, int y, std::string_view cp932, unsigned int color) {
    return DrawText(x, y, text.defaultFontId, cp932, color);
}

bool TextFontExists(int handle) {
    return handle >= 0 && static_cast<size_t>(handle) < text.handles.size();
}

int DrawTextWithFont(int x, int y, int handle, std::string_view cp932, unsigned int color) {
    if (!TextFontExists(handle)) {
        return -1;
    }
    return DrawText(x, y, text.handles[static_cast<size_t>(handle)], cp932, color);
}

}  // namespace sdl
