// The blends eight pixels at a time, and whole surfaces blended (blend.h).
#include "platform/sdl/draw/blend.h"

// 256-bit blends where the processor has AVX2, chosen as the program runs
// (the program itself is built for every x86-64 processor).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define NIKU_WIDE_BLENDS 1
#include <immintrin.h>
#endif

namespace sdl {
namespace {

#if defined(NIKU_WIDE_BLENDS)
// Runs while the globals are being initialised, so the processor data is set up before it is
// queried.
bool ProcessorHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

// Must stay above wideBlends, which is initialised from it.
const bool processorHasAvx2 = ProcessorHasAvx2();
bool wideBlends = processorHasAvx2;

// Blend4 on eight pixels (both 128-bit halves alike).
template <bool OpaqueToo>
__attribute__((target("avx2"))) int Blend8(const std::uint32_t* source, std::uint32_t* destination, int count,
                                           int room) {
    const __m256i zero = _mm256_setzero_si256();
    // Zeroes the weight of each pixel's top byte, so the destination keeps its own alpha.
    const __m256i colours = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    const __m256i whole = _mm256_set1_epi16(256);
    int i = 0;
    // A last group may run past count if room allows: count 10 and room 16 blend 16 pixels, room
    // 12 only 8.
    for (; i < count && i + 8 <= room; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(destination + i));
        __m256i alpha = _mm256_srli_epi32(s, 24);
        if constexpr (OpaqueToo) {
            // Turns 255 into 256 and leaves lower alphas alone (254 + (255 >> 8) is 254), so an
            // opaque source replaces the colour exactly.
            alpha = _mm256_add_epi32(alpha, _mm256_srli_epi32(_mm256_add_epi32(alpha, _mm256_set1_epi32(1)), 8));
        }
        const __m256i paired = _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16));
        const __m256i weightLow = _mm256_and_si256(_mm256_unpacklo_epi32(paired, paired), colours);
        const __m256i weightHigh = _mm256_and_si256(_mm256_unpackhi_epi32(paired, paired), colours);
        // The weights sum to 256, so a byte's total is at most 255 * 256 = 65280 and fits 16
        // unsigned bits.
        const __m256i low = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), weightLow),
                             _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(whole, weightLow))),
            8);
        const __m256i high = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), weightHigh),
                             _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(whole, weightHigh))),
            8);
        // Unpacking and packing both work within 128-bit halves, so the pixels come back in order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), _mm256_packus_epi16(low, high));
    }
    return i;
}
#endif

}  // namespace

template <bool OpaqueToo>
int BlendWide(const std::uint32_t* source, std::uint32_t* destination, int count, int room) {
#if defined(NIKU_WIDE_BLENDS)
    if (wideBlends) {
        return Blend8<OpaqueToo>(source, destination, count, room);
    }
#else
    (void)source, (void)destination, (void)count, (void)room;
#endif
    // Nothing was blended; all pixels are still to do.
    return 0;
}

// The template's body is visible only here, so other files link against these two instances.
template int BlendWide<false>(const std::uint32_t*, std::uint32_t*, int, int);
template int BlendWide<true>(const std::uint32_t*, std::uint32_t*, int, int);

void UseWideBlends(bool on) {
#if defined(NIKU_WIDE_BLENDS)
    // Without AVX2 a request to turn them on is ignored, as Blend8's instructions would fault.
    wideBlends = on && processorHasAvx2;
#else
    (void)on;
#endif
}

}  // namespace sdl
