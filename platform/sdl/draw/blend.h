// Translucent pixels blended over a target's, as SDL blends a surface with
// an alpha channel: each channel moves from the target's value towards the
// source's by alpha / 256, rounding down; the target's top byte is kept, so
// that alpha 0 leaves a pixel as it was. The source pixels are in the
// target's format (32 bits, a byte a channel, green the second byte) with
// their alpha in the top byte. One pixel, four with SSE2 (every x86-64
// processor), eight with AVX2 where the processor has it (blend.cpp).
#ifndef NIKU_PLATFORM_SDL_DRAW_BLEND_H
#define NIKU_PLATFORM_SDL_DRAW_BLEND_H

#include <SDL.h>

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sdl {

// Four pixels side by side, as the blend works on them.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));

// The weight of a pixel's alpha: the alpha itself, or with `OpaqueToo` 256
// for an opaque pixel (which then replaces the target's colour), where
// opaque pixels go through the blend too.
template <bool OpaqueToo, typename P>
inline P Weight(P alpha) {
    if constexpr (OpaqueToo) {
        return alpha + ((alpha + 1) >> 8);
    } else {
        return alpha;
    }
}

// The blend on one pixel (or four, as a vector): red and blue in one step,
// green in another.
template <bool OpaqueToo = false, typename P>
inline P Blend(P s, P d) {
    const P alpha = Weight<OpaqueToo>(s >> 24);
    P outer = d & 0xFF00FFu;
    outer = (outer + (((s & 0xFF00FFu) - outer) * alpha >> 8)) & 0xFF00FFu;
    P middle = d & 0xFF00u;
    middle = (middle + (((s & 0xFF00u) - middle) * alpha >> 8)) & 0xFF00u;
    return outer | middle | (d & 0xFF000000u);
}

#if defined(__SSE2__)
// The blend on four pixels, each channel widened to 16 bits (SSE2's 32-bit
// multiplies would take several instructions each): d + ((s - d) * a >> 8)
// is (d * (256 - a) + s * a) >> 8, which stays below 65536. The top byte's
// weights are 0 and 256: the target's is kept.
template <bool OpaqueToo = false>
inline Pixels4 Blend4(Pixels4 source, Pixels4 target) {
    const __m128i s = reinterpret_cast<__m128i>(source);
    const __m128i d = reinterpret_cast<__m128i>(target);
    const __m128i zero = _mm_setzero_si128();
    const __m128i colours = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i whole = _mm_set1_epi16(256);
    __m128i alpha = _mm_srli_epi32(s, 24);
    if constexpr (OpaqueToo) {
        alpha = _mm_add_epi32(alpha, _mm_srli_epi32(_mm_add_epi32(alpha, _mm_set1_epi32(1)), 8));
    }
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
template <bool OpaqueToo = false>
inline Pixels4 Blend4(Pixels4 s, Pixels4 d) {
    return Blend<OpaqueToo>(s, d);
}
#endif

inline Pixels4 Load4(const std::uint32_t* pixels) {
    Pixels4 four;
    std::memcpy(&four, pixels, sizeof four);
    return four;
}

inline void Store4(std::uint32_t* pixels, Pixels4 four) {
    std::memcpy(pixels, &four, sizeof four);
}

// Blends eight pixels at a time (as Blend4<OpaqueToo> does four) where the
// processor has AVX2 and wide blends are on, while `room` pixels may be read
// and written and some of `count` are left; returns how many it blended (0
// elsewhere).
template <bool OpaqueToo>
int BlendWide(const std::uint32_t* source, std::uint32_t* destination, int count, int room);

// Blends `count` pixels: eight or four at a time where `room` pixels (at
// least `count`; those past it transparent) may be read from the source
// and written in the target, the rest one by one.
template <bool OpaqueToo = false>
inline void BlendPixels(const std::uint32_t* source, std::uint32_t* destination, int count, int room) {
    int i = BlendWide<OpaqueToo>(source, destination, count, room);
    for (; i < count && i + 4 <= room; i += 4) {
        Store4(destination + i, Blend4<OpaqueToo>(Load4(source + i), Load4(destination + i)));
    }
    for (; i < count; ++i) {
        destination[i] = Blend<OpaqueToo>(source[i], destination[i]);
    }
}

// Whether the blends may go eight pixels at a time where the processor can
// (it is asked once, as the program starts; on by default). The tests turn
// it off to check the blends of any x86-64 processor.
void UseWideBlends(bool on);

}  // namespace sdl

#endif
