// Sprites: the runs of a picture's rows, made once, blended at every draw.
#include "platform/sdl/draw/sprite.h"

#include "platform/sdl/display/display.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// 256-bit blends where the processor has AVX2, chosen as the program runs
// (the program itself is built for every x86-64 processor).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define NIKU_WIDE_BLENDS 1
#include <immintrin.h>
#endif

namespace sdl {
namespace {

bool IsByteMask(Uint32 mask) {
    return mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u;
}

// Four pixels side by side, as the blend works on them.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));

// Translucent pixels blended over the target's, both in the target's format
// (the sprite's alpha in its top byte): red and blue in one step, green in
// another; the target's top byte is kept, so that alpha 0 leaves a pixel as
// it was. The same on one pixel and on four.
template <typename P>
inline P Blend(P s, P d) {
    const P alpha = s >> 24;
    P outer = d & 0xFF00FFu;
    outer = (outer + (((s & 0xFF00FFu) - outer) * alpha >> 8)) & 0xFF00FFu;
    P middle = d & 0xFF00u;
    middle = (middle + (((s & 0xFF00u) - middle) * alpha >> 8)) & 0xFF00u;
    return outer | middle | (d & 0xFF000000u);
}

#if defined(__SSE2__)
// Blend on four pixels where SSE2 is there, each channel widened to 16 bits
// (its 32-bit multiplies would take several instructions each):
// d + ((s - d) * a >> 8) is (d * (256 - a) + s * a) >> 8, which stays below
// 65536. The top byte's weights are 0 and 256: the target's is kept.
inline Pixels4 Blend4(Pixels4 source, Pixels4 target) {
    const __m128i s = reinterpret_cast<__m128i>(source);
    const __m128i d = reinterpret_cast<__m128i>(target);
    const __m128i zero = _mm_setzero_si128();
    const __m128i colours = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i whole = _mm_set1_epi16(256);
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i paired = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    const __m128i weightLow = _mm_and_si128(_mm_unpacklo_epi32(paired, paired), colours);
    const __m128i weightHigh = _mm_and_si128(_mm_unpackhi_epi32(paired, paired), colours);
    const __m128i low = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), weightLow),
                      _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(whole, weightLow))),
        8);
    const __m128i high = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), weightHigh),
                      _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(whole, weightHigh))),
        8);
    return reinterpret_cast<Pixels4>(_mm_packus_epi16(low, high));
}
#else
inline Pixels4 Blend4(Pixels4 s, Pixels4 d) {
    return Blend(s, d);
}
#endif

#if defined(NIKU_WIDE_BLENDS)
bool ProcessorHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

// Blends eight pixels at a time as Blend4 does four (both 128-bit halves
// alike), while `room` allows and pixels are left; returns how many it did.
__attribute__((target("avx2"))) int BlendWide(const std::uint32_t* source, std::uint32_t* destination, int count,
                                              int room) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i colours = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    const __m256i whole = _mm256_set1_epi16(256);
    int i = 0;
    for (; i < count && i + 8 <= room; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(destination + i));
        const __m256i alpha = _mm256_srli_epi32(s, 24);
        const __m256i paired = _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16));
        const __m256i weightLow = _mm256_and_si256(_mm256_unpacklo_epi32(paired, paired), colours);
        const __m256i weightHigh = _mm256_and_si256(_mm256_unpackhi_epi32(paired, paired), colours);
        const __m256i low = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), weightLow),
                             _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(whole, weightLow))),
            8);
        const __m256i high = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), weightHigh),
                             _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(whole, weightHigh))),
            8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), _mm256_packus_epi16(low, high));
    }
    return i;
}

const bool processorHasAvx2 = ProcessorHasAvx2();
bool wideBlends = processorHasAvx2;
#endif

inline Pixels4 Load4(const std::uint32_t* pixels) {
    Pixels4 four;
    std::memcpy(&four, pixels, sizeof four);
    return four;
}

inline void Store4(std::uint32_t* pixels, Pixels4 four) {
    std::memcpy(pixels, &four, sizeof four);
}

// Blends `count` translucent pixels. Four at a time where `room` pixels may
// be read from the source (the run's transparent padding included) and
// written in the target: a transparent pixel blended leaves the target's.
// Most runs are a pixel or two at an edge: those take one step, without the
// loop (whose varying end the processor would mispredict); a long one goes
// eight at a time where the processor can (BlendWide).
inline void BlendRun(const std::uint32_t* source, std::uint32_t* destination, int count, int room) {
    if (count <= 4 && room >= 4) {
        Store4(destination, Blend4(Load4(source), Load4(destination)));
        return;
    }
    int i = 0;
#if defined(NIKU_WIDE_BLENDS)
    if (wideBlends) {
        i = BlendWide(source, destination, count, room);
    }
#endif
    for (; i < count && i + 4 <= room; i += 4) {
        Store4(destination + i, Blend4(Load4(source + i), Load4(destination + i)));
    }
    for (; i < count; ++i) {
        destination[i] = Blend(source[i], destination[i]);
    }
}

// Copies `count` opaque pixels: a long run with memcpy, a short one four at
// a time without a call (the last four overlapping the ones before).
inline void CopyRun(const std::uint32_t* source, std::uint32_t* destination, int count) {
    if (count >= 32) {
        std::memcpy(destination, source, static_cast<size_t>(count) * 4);
    } else if (count >= 4) {
        for (int i = 0; i < count - 4; i += 4) {
            Store4(destination + i, Load4(source + i));
        }
        Store4(destination + count - 4, Load4(source + count - 4));
    } else {
        for (int i = 0; i < count; ++i) {
            destination[i] = source[i];
        }
    }
}

// Draws `count` pixels of a run from `source`: copied when opaque, else
// blended with `room` pixels that may be read and written (BlendRun).
inline void DrawRun(const SpriteRun& run, const std::uint32_t* source, std::uint32_t* destination, int count,
                    int room) {
    if (run.opaque) {
        CopyRun(source, destination, count);
    } else {
        BlendRun(source, destination, count, room);
    }
}

// SDL_MapRGB for the formats sprites are made for (a byte a channel, green
// the second), without a call a pixel.
struct Mapping {
    int redShift;
    int blueShift;
    Uint32 opaqueBits;  // the format's alpha bits (SDL_MapRGB sets them)

    explicit Mapping(const SDL_PixelFormat* format)
        : redShift(format->Rshift), blueShift(format->Bshift), opaqueBits(format->Amask) {}

    // The colour of an ARGB8888 pixel, its alpha left out.
    Uint32 Map(Uint32 argb) const {
        return (((argb >> 16) & 0xFFu) << redShift) | (argb & 0xFF00u) | ((argb & 0xFFu) << blueShift);
    }
};

// The least rectangle holding the sprite's runs (each row's are left to right).
SDL_Rect VisibleArea(const Sprite& sprite) {
    int left = sprite.width;
    int right = 0;
    int top = sprite.height;
    int bottom = 0;
    for (int y = 0; y < sprite.height; ++y) {
        const std::uint32_t first = sprite.rowRuns[static_cast<size_t>(y)];
        const std::uint32_t end = sprite.rowRuns[static_cast<size_t>(y) + 1];
        if (first == end) {
            continue;
        }
        top = std::min(top, y);
        bottom = y + 1;
        left = std::min<int>(left, sprite.runs[first].x);
        right = std::max<int>(right, sprite.runs[end - 1].x + sprite.runs[end - 1].length);
    }
    return top < bottom ? SDL_Rect{left, top, right - left, bottom - top} : SDL_Rect{0, 0, 0, 0};
}

}  // namespace

bool SpriteFormatSupported(const SDL_PixelFormat* format) {
    return format->BytesPerPixel == 4 && IsByteMask(format->Rmask) && IsByteMask(format->Gmask) &&
           IsByteMask(format->Bmask) && format->Rmask != format->Bmask && format->Gmask == 0xFF00u;
}

bool MakeSprite(SDL_Surface* argb, const SDL_PixelFormat* format, Sprite& sprite) {
    sprite = Sprite{};
    if (argb->format->format != SDL_PIXELFORMAT_ARGB8888 || !SpriteFormatSupported(format) ||
        argb->w > std::numeric_limits<std::uint16_t>::max() || argb->h > std::numeric_limits<std::uint16_t>::max()) {
        return false;
    }
    try {
        sprite.width = argb->w;
        sprite.height = argb->h;
        sprite.format = format->format;
        sprite.rowRuns.reserve(static_cast<size_t>(argb->h) + 1);
        sprite.pixels.reserve(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
        const Mapping mapping(format);
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
            sprite.rowRuns.push_back(static_cast<std::uint32_t>(sprite.runs.size()));
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            int x = 0;
            while (x < argb->w) {
                const Uint32 alpha = row[x] >> 24;
                if (alpha == 0) {
                    ++x;
                    continue;
                }
                SpriteRun run;
                run.x = static_cast<std::uint16_t>(x);
                run.y = static_cast<std::uint16_t>(y);
                run.opaque = alpha == 0xFF;
                run.first = static_cast<std::uint32_t>(sprite.pixels.size());
                int end = x + 1;
                while (end < argb->w && (row[end] >> 24) != 0 && ((row[end] >> 24) == 0xFF) == run.opaque) {
                    ++end;
                }
                run.length = static_cast<std::uint16_t>(end - x);
                // Translucent runs end in transparent pixels, so that they blend four at a time.
                const int padding = run.opaque ? 0 : (4 - run.length % 4) % 4;
                sprite.pixels.resize(sprite.pixels.size() + run.length + padding, 0u);
                std::uint32_t* pixel = sprite.pixels.data() + run.first;
                for (; x < end; ++x) {
                    *pixel++ = mapping.Map(row[x]) | (run.opaque ? mapping.opaqueBits : (row[x] & 0xFF000000u));
                }
                sprite.runs.push_back(run);
            }
        }
        SDL_UnlockSurface(argb);
        sprite.rowRuns.push_back(static_cast<std::uint32_t>(sprite.runs.size()));
        sprite.visible = VisibleArea(sprite);
        static std::uint64_t lastDrawing = 0;
        sprite.drawing = ++lastDrawing;
    } catch (const std::bad_alloc&) {
        SDL_UnlockSurface(argb);
        sprite = Sprite{};
        return false;
    }
    return true;
}

void DrawSprite(const Sprite& sprite, SDL_Surface* target, int x, int y) {
    const SDL_Rect& clip = target->clip_rect;
    const int top = std::max(y, clip.y);
    const int bottom = std::min(y + sprite.height, clip.y + clip.h);
    // The sprite's columns that fall inside the clip rectangle.
    const int firstColumn = std::max(0, clip.x - x);
    const int endColumn = std::min(sprite.width, clip.x + clip.w - x);
    if (top >= bottom || firstColumn >= endColumn) {
        return;
    }
    auto* pixels = static_cast<Uint8*>(target->pixels);
    const SpriteRun* runs = sprite.runs.data();
    const std::uint32_t* spritePixels = sprite.pixels.data();
    if (firstColumn == 0 && x + sprite.width + 3 <= clip.x + clip.w && top == y && bottom == y + sprite.height) {
        // All of it inside, with room for the last run's padding: the runs as
        // they are, in one walk (not row by row, whose varying ends the
        // processor would mispredict).
        const int pitch = target->pitch / 4;
        std::uint32_t* origin = reinterpret_cast<std::uint32_t*>(pixels + y * target->pitch) + x;
        const SpriteRun* end = runs + sprite.runs.size();
        for (const SpriteRun* run = runs; run != end; ++run) {
            DrawRun(*run, spritePixels + run->first, origin + run->y * pitch + run->x, run->length, run->length + 3);
        }
        return;
    }
    for (int row = top; row < bottom; ++row) {
        auto* line = reinterpret_cast<std::uint32_t*>(pixels + row * target->pitch);
        const int spriteRow = row - y;
        for (std::uint32_t r = sprite.rowRuns[spriteRow]; r < sprite.rowRuns[spriteRow + 1]; ++r) {
            const SpriteRun& run = runs[r];
            const int from = std::max<int>(run.x, firstColumn);
            const int to = std::min<int>(run.x + run.length, endColumn);
            if (from >= to) {
                continue;
            }
            const std::uint32_t* source = spritePixels + run.first + (from - run.x);
            std::uint32_t* destination = line + (x + from);
            const int padded = (run.length + 3) / 4 * 4 - (from - run.x);
            DrawRun(run, source, destination, to - from, std::min(padded, clip.x + clip.w - (x + from)));
        }
    }
}

void UseWideBlends(bool on) {
#if defined(NIKU_WIDE_BLENDS)
    wideBlends = on && processorHasAvx2;
#else
    (void)on;
#endif
}

void DrawSpriteAt(const Sprite& sprite, int x, int y) {
    if (sprite.visible.w == 0) {
        return;  // nothing shows
    }
    const SDL_Rect area{x + sprite.visible.x, y + sprite.visible.y, sprite.visible.w, sprite.visible.h};
    SDL_Rect part;
    if (!BeforeDrawingAgain(area, sprite.drawing, part)) {
        return;  // shown already
    }
    SDL_Surface* back = BackBuffer();
    if (SDL_RectEquals(&part, &area)) {
        DrawSprite(sprite, back, x, y);
        return;
    }
    const SDL_Rect clip = back->clip_rect;
    SDL_SetClipRect(back, &part);
    DrawSprite(sprite, back, x, y);
    SDL_SetClipRect(back, &clip);
}

}  // namespace sdl
