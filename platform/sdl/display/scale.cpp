// The sharp scaler (see scale.h). Separable: each source row is scaled
// across once into a small cache, then each output row is a copy of one such
// row or a mix of two.
#include "platform/sdl/display/scale.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace sdl {
namespace {

// Mixes two pixels, byte by byte: `weight` 256ths of b, the rest of a
// (each byte (a * (256 - weight) + b * weight) / 256, rounded down).
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, unsigned weight) {
    const unsigned keep = 256 - weight;
    const std::uint32_t evens = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    const std::uint32_t odds = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
    return evens | odds;
}

// Four pixels' bytes, and the same widened to 16 bits each: Mix on four
// pixels at once, in whatever vector registers the target has.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Words16 = std::uint16_t __attribute__((vector_size(32)));

// Mixes two rows of pixels into `out` as Mix does, pixel x by the weight
// shares[step * x]: step 4 with each pixel's weight four times over, or
// step 0 with one weight sixteen times over for the whole row (four pixels'
// weights are read at once).
void MixRows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out, int count,
             const std::uint16_t* shares, int step) {
    const Words16 whole = Words16{} + static_cast<std::uint16_t>(256);
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        Bytes16 fromA;
        Bytes16 fromB;
        Words16 shareOfB;
        std::memcpy(&fromA, a + x, sizeof fromA);
        std::memcpy(&fromB, b + x, sizeof fromB);
        std::memcpy(&shareOfB, shares + step * x, sizeof shareOfB);
        const Words16 mixed = (__builtin_convertvector(fromA, Words16) * (whole - shareOfB) +
                               __builtin_convertvector(fromB, Words16) * shareOfB) >> 8;
        const Bytes16 bytes = __builtin_convertvector(mixed, Bytes16);
        std::memcpy(out + x, &bytes, sizeof bytes);
    }
    for (; x < count; ++x) {
        out[x] = Mix(a[x], b[x], shares[step * x]);
    }
}

}  // namespace

int WholeMultiple(int fromWidth, int fromHeight, int toWidth, int toHeight) {
    if (fromWidth <= 0 || fromHeight <= 0) {
        return 1;
    }
    return std::max(1, std::min(toWidth / fromWidth, toHeight / fromHeight));
}

std::vector<SharpScaler::Tap> SharpScaler::PlanAxis(int from, int to, int multiple) {
    // The enlarged picture has `enlarged` pixels; output pixel i samples it at
    // (i + 1/2) * enlarged / to - 1/2, worked out in whole numbers (in units of
    // 1 / (2 to)) so that a whole multiple lands exactly on its pixels.
    const long long enlarged = static_cast<long long>(from) * multiple;
    const long long unit = 2LL * to;
    std::vector<Tap> taps(static_cast<size_t>(to));
    for (int i = 0; i < to; ++i) {
        long long position = (2LL * i + 1) * enlarged - to;  // in units
        long long pixel = position >= 0 ? position / unit : -1;
        long long remainder = position - pixel * unit;
        Tap tap;
        if (pixel < 0) {
            tap.first = tap.second = 0;
        } else if (pixel >= enlarged - 1) {
            tap.first = tap.second = from - 1;
        } else {
            tap.first = static_cast<int>(pixel / multiple);
            tap.second = static_cast<int>((pixel + 1) / multiple);
            tap.weight = static_cast<unsigned>((remainder * 256 + unit / 2) / unit);
            if (tap.weight >= 256) {
                tap.first = tap.second;
            }
            if (tap.first == tap.second || tap.weight >= 256) {
                tap.weight = 0;
            }
        }
        taps[static_cast<size_t>(i)] = tap;
    }
    return taps;
}

void SharpScaler::Plan(int fromWidth, int fromHeight, int toWidth, int toHeight) {
    if (fromWidth == fromWidth_ && fromHeight == fromHeight_ && toWidth == toWidth_ && toHeight == toHeight_) {
        return;
    }
    const int multiple = WholeMultiple(fromWidth, fromHeight, toWidth, toHeight);
    columns_ = PlanAxis(fromWidth, toWidth, multiple);
    rows_ = PlanAxis(fromHeight, toHeight, multiple);
    columnShares_.clear();
    mixedColumns_ = false;
    for (const Tap& tap : columns_) {
        columnShares_.insert(columnShares_.end(), 4, static_cast<std::uint16_t>(tap.weight));
        mixedColumns_ = mixedColumns_ || tap.weight != 0;
    }
    for (int i = 0; i < 2; ++i) {
        cache_[i].assign(static_cast<size_t>(toWidth), 0);
        cachedRow_[i] = -1;
        taken_[i].assign(static_cast<size_t>(toWidth), 0);
    }
    fromWidth_ = fromWidth;
    fromHeight_ = fromHeight;
    toWidth_ = toWidth;
    toHeight_ = toHeight;
}

const std::uint32_t* SharpScaler::ScaledRow(const PixelView& from, int row, int keep) {
    for (int i = 0; i < 2; ++i) {
        if (cachedRow_[i] == row) {
            return cache_[i].data();
        }
    }
    // Replace the cached row that is not `keep`.
    const int slot = cachedRow_[0] == keep ? 1 : 0;
    const std::uint32_t* source = from.pixels + static_cast<size_t>(row) * static_cast<size_t>(from.pitch);
    std::uint32_t* out = cache_[slot].data();
    const Tap* tap = columns_.data();
    if (!mixedColumns_) {
        for (int x = 0; x < toWidth_; ++x, ++tap) {
            out[x] = source[tap->first];
        }
    } else {
        // The two source pixels of each column side by side, then mixed.
        std::uint32_t* firsts = taken_[0].data();
        std::uint32_t* seconds = taken_[1].data();
        for (int x = 0; x < toWidth_; ++x, ++tap) {
            firsts[x] = source[tap->first];
            seconds[x] = source[tap->second];
        }
        MixRows(firsts, seconds, out, toWidth_, columnShares_.data(), 4);
    }
    cachedRow_[slot] = row;
    return out;
}

void SharpScaler::Scale(const PixelView& from, const PixelView& to) {
    if (from.pixels == nullptr || to.pixels == nullptr || from.width <= 0 || from.height <= 0 || to.width <= 0 ||
        to.height <= 0) {
        return;
    }
    Plan(from.width, from.height, to.width, to.height);
    // The source may have changed since the last call: the cache is stale.
    cachedRow_[0] = cachedRow_[1] = -1;
    const size_t rowBytes = static_cast<size_t>(to.width) * sizeof(std::uint32_t);
    for (int y = 0; y < to.height; ++y) {
        const Tap& tap = rows_[static_cast<size_t>(y)];
        std::uint32_t* out = to.pixels + static_cast<size_t>(y) * static_cast<size_t>(to.pitch);
        if (tap.weight == 0) {
            std::memcpy(out, ScaledRow(from, tap.first, -1), rowBytes);
            continue;
        }
        const std::uint32_t* first = ScaledRow(from, tap.first, tap.second);
        const std::uint32_t* second = ScaledRow(from, tap.second, tap.first);
        std::uint16_t share[16];
        std::fill(std::begin(share), std::end(share), static_cast<std::uint16_t>(tap.weight));
        MixRows(first, second, out, to.width, share, 0);
    }
}

}  // namespace sdl
