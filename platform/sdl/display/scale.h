// Sharp scaling of a picture of 32-bit pixels: enlarged first by the largest
// whole multiple that fits (every pixel repeated exactly), then smoothly
// (bilinear) the rest of the way, so that edges stay crisp and no pixel
// column comes out wider than its neighbours. At a whole multiple the result
// is pure repetition. Plain memory in, plain memory out: the software path's
// window framebuffer and the benchmarks' bare SDL program use the same code
// (the accelerated path scales the same way with SDL's renderer).
#ifndef NIKU_PLATFORM_SDL_DISPLAY_SCALE_H
#define NIKU_PLATFORM_SDL_DISPLAY_SCALE_H

#include <cstdint>
#include <vector>

namespace sdl {

// A rectangle of 32-bit pixels in memory (any channel order: each byte is
// blended on its own).
struct PixelView {
    std::uint32_t* pixels = nullptr;  // top-left pixel
    int width = 0;                    // pixels a row
    int height = 0;                   // rows
    int pitch = 0;                    // pixels from one row's start to the next's
};

// The whole multiple the sharp scaler enlarges by before smoothing: the
// largest that fits both ways, at least 1.
int WholeMultiple(int fromWidth, int fromHeight, int toWidth, int toHeight);

// Scales pictures sharply; keeps the plan for the last pair of sizes, so a
// frame of the same sizes as the last one plans nothing and allocates nothing.
class SharpScaler {
public:
    // Scales `from` whole onto `to` whole.
    void Scale(const PixelView& from, const PixelView& to);

private:
    // One output column or row: the two source pixels it mixes.
    struct Tap {
        int first = 0;        // source index
        int second = 0;       // next source index (equal to first when unmixed)
        unsigned weight = 0;  // share of `second`, 0..255 of 256
    };
    void Plan(int fromWidth, int fromHeight, int toWidth, int toHeight);
    static std::vector<Tap> PlanAxis(int from, int to, int multiple);
    // The source row, scaled across, from the two-row cache.
    const std::uint32_t* ScaledRow(const PixelView& from, int row, int keep);

    int fromWidth_ = 0;                     // sizes the plan was made for
    int fromHeight_ = 0;
    int toWidth_ = 0;
    int toHeight_ = 0;
    std::vector<Tap> columns_;              // per output column
    std::vector<std::uint16_t> columnShares_;  // each column's weight, four times over (for MixRows)
    bool mixedColumns_ = false;             // some column mixes two source pixels
    std::vector<std::uint32_t> taken_[2];   // a source row's first and second pixel of each column
    std::vector<Tap> rows_;                 // per output row
    std::vector<std::uint32_t> cache_[2];   // two source rows scaled across
    int cachedRow_[2] = {-1, -1};           // which source row each holds (-1: none)
};

}  // namespace sdl

#endif
