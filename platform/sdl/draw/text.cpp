// Text: fonts on SDL2_ttf, the default font, text drawing and the text cache.
//
// A font is a face name, a size and a type (the default font is not
// anti-aliased: its texts are rendered mono, every pixel fully on or off;
// font type 2 is anti-aliased and blended by its alpha). SDL2_ttf renders
// each text whole, in the face its name resolves to or, for a text that
// face cannot draw, the face ChooseTextFace finds; the surface is kept in a
// small cache keyed by font, colour and the game's own CP932 bytes, so that
// a frame that draws the same texts as the last one decodes and rasterises
// nothing. When the cache is full, the text drawn least lately goes.
#include "platform/sdl/draw/text.h"

#include "platform/common/report.h"
#include "platform/common/text_encoding.h"
#include "platform/sdl/display/display.h"
#include "platform/sdl/draw/draw.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace sdl {
namespace {

// What a font handle (or the default font) stands for.
struct FontSpec {
    std::string face;          // face name as the game gave it, decoded to UTF-8
    int size = 16;             // pixel size (the TrueType size at 72 dpi)
    bool antialiased = false;  // smoothed (font type 2) or mono
    bool italic = false;       // slanted
    bool operator==(const FontSpec&) const = default;
};

// A text rendered, as the cache keeps it.
struct CachedText {
    int font = -1;                   // interned font id (-1: the entry is free)
    unsigned int color = 0;          // 0xRRGGBB
    std::string text;                // the game's CP932 bytes
    SDL_Surface* surface = nullptr;  // the text rendered (null: it renders to nothing)
    std::uint64_t drawn = 0;         // when it was last drawn, in draws
};

// The text subsystem's state.
struct TextState {
    std::vector<int> handles;                    // font handle -> interned font id
    std::string defaultFaceCp932;                // the default font's face, as the game gave it
    FontSpec defaultFont;                        // the default font
    int defaultFontId = -1;                      // interned id of defaultFont
    std::vector<FontSpec> fontsById;             // interned font id (for cache keys) -> font
    std::vector<CachedText> cache;               // TextCacheCapacity entries once started
    std::string utf8;                            // the text being rendered, decoded (its buffer kept)
    std::uint64_t draws = 0;                     // texts drawn so far
    TextCacheCounters counters;                  // hits, misses, opens
    bool started = false;                        // TTF_Init done
};

TextState text;

int InternFont(const FontSpec& spec) {
    auto found = std::find(text.fontsById.begin(), text.fontsById.end(), spec);
    if (found == text.fontsById.end()) {
        found = text.fontsById.insert(found, spec);
    }
    return static_cast<int>(found - text.fontsById.begin());
}

// Renders the text (CP932) with the font in the colour (null: nothing shows).
SDL_Surface* Render(const FontSpec& spec, std::string_view cp932, unsigned int color) {
    platform::DecodeCp932(cp932, text.utf8);
    const SDL_Color colour{static_cast<Uint8>((color >> 16) & 0xFF), static_cast<Uint8>((color >> 8) & 0xFF),
                           static_cast<Uint8>(color & 0xFF), 255};
    SDL_Surface* surface = RenderText(spec.face, spec.size, !spec.antialiased, spec.italic, text.utf8, colour);
    // Smoothed texts are blended by SDL's run-length encoded blit (each
    // channel moves towards the text's by alpha / 256, rounded down).
    if (surface != nullptr && spec.antialiased) {
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceRLE(surface, 1);
    }
    return surface;
}

// The cached text, rendered on a miss into the entry drawn least lately.
const CachedText& Lookup(int fontId, std::string_view cp932, unsigned int color) {
    ++text.draws;
    CachedText* oldest = nullptr;
    for (CachedText& entry : text.cache) {
        if (entry.font == fontId && entry.color == color && entry.text == cp932) {
            ++text.counters.hits;
            entry.drawn = text.draws;
            return entry;
        }
        if (oldest == nullptr || entry.drawn < oldest->drawn) {
            oldest = &entry;
        }
    }
    ++text.counters.misses;
    if (oldest == nullptr) {
        text.cache.emplace_back();  // (before StartText: a cache of one)
        oldest = &text.cache.back();
    }
    SDL_FreeSurface(oldest->surface);
    oldest->font = fontId;
    oldest->color = color;
    oldest->text.assign(cp932);
    oldest->surface = Render(text.fontsById[static_cast<size_t>(fontId)], cp932, color);
    oldest->drawn = text.draws;
    return *oldest;
}

int DrawText(int x, int y, int fontId, std::string_view cp932, unsigned int color) {
    SDL_Surface* surface = Lookup(fontId, cp932, color).surface;
    if (surface == nullptr) {
        return 0;
    }
    SDL_Rect destination{x, y, surface->w, surface->h};
    return SDL_BlitSurface(surface, nullptr, BackBuffer(), &destination) == 0 ? 0 : -1;
}

void UpdateDefaultFontId() {
    text.defaultFontId = InternFont(text.defaultFont);
}

}  // namespace

TextCacheCounters TextCacheCountersNow() {
    TextCacheCounters counters = text.counters;
    counters.fontOpens = FontsOpened();
    counters.entries = static_cast<size_t>(
        std::count_if(text.cache.begin(), text.cache.end(), [](const CachedText& entry) { return entry.font >= 0; }));
    return counters;
}

bool StartText(std::string& reason) {
    if (TTF_Init() != 0) {
        reason = std::string("cannot start font rendering: ") + TTF_GetError();
        return false;
    }
    text.started = true;
    text.cache.resize(TextCacheCapacity);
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
    for (CachedText& entry : text.cache) {
        SDL_FreeSurface(entry.surface);
        entry = CachedText{};
    }
}

void EndText() {
    DropTextCache();
    CloseFonts();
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
