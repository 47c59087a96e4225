// The sharp scaler (see scale.h). Separable: each source row is scaled
// across once into a small cache, then each output row is a copy of one such
// row or a mix of two.
#include "platform/sdl/display/scale.h"

#include <algorithm>
#include <cstring>

namespace sdl {
namespace {

// Mixes two pixels, byte by byte: `weight` 256ths of b, the rest of a.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, unsigned weight) {
    const unsigned keep = 256 - weight;
    const std::uint32_t evens = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    const std::uint32_t odds = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
    return evens | odds;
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
    for (int i = 0; i < 2; ++i) {
        cache_[i].assign(static_cast<size_t>(toWidth), 0);
        cachedRow_[i] = -1;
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
    for (int x = 0; x < toWidth_; ++x, ++tap) {
        out[x] = tap->weight == 0 ? source[tap->first] : Mix(source[tap->first], source[tap->second], tap->weight);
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
        for (int x = 0; x < to.width; ++x) {
            out[x] = Mix(first[x], second[x], tap.weight);
        }
    }
}

}  // namespace sdl
