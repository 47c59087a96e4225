// Pictures on the SDL backend, where they land: drawn at their own size and
// clipped at the screen's edges, stretched and mirrored to the exact pixel,
// and pictures too large to load.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_pictures_support.h"

#include <string>
#include <vector>

namespace sdltest {
namespace {

using platform::sdl_testing::ReadBackBufferPixels;

TEST_F(PicturesTest, StretchedDrawCoversExactly150By150Pixels) {
    sdltest::WriteSolidPng("red.png", 7, 13, 0xFFFF0000, false);
    int red = LoadImageFile("red.png", 0);
    ASSERT_GE(red, 0);
    ClearBackBuffer();
    // The right and bottom edges are exclusive: 250 - 100 and 200 - 50 give 150 each way, and the
    // last pixel drawn is (249, 199). The 7 by 13 source does not divide 150 evenly, so the size
    // must hold at a fractional scale too.
    ASSERT_EQ(DrawImageStretched(100, 50, 250, 200, red, 1), 0);
    auto pixels = ReadBackBufferPixels();
    // The count alone would also pass for a square drawn one pixel off; the two corners and their
    // outside neighbours pin its place.
    EXPECT_EQ(CountPixels(pixels, Red), 150 * 150);
    EXPECT_EQ(PixelAt(pixels, 100, 50), Red);
    EXPECT_EQ(PixelAt(pixels, 249, 199), Red);
    EXPECT_EQ(PixelAt(pixels, 99, 50), 0u);
    EXPECT_EQ(PixelAt(pixels, 250, 199), 0u);
    EXPECT_EQ(PixelAt(pixels, 249, 200), 0u);
    EXPECT_EQ(PixelAt(pixels, 100, 49), 0u);
}

TEST_F(PicturesTest, DrawAtNaturalSizeAndClipsAtTheEdges) {
    sdltest::WriteSolidPng("white.png", 10, 10, 0xFFFFFFFF, false);
    int white = LoadImageFile("white.png", 0);
    ASSERT_GE(white, 0);
    ClearBackBuffer();
    EXPECT_EQ(DrawImageAt(20, 30, white, 1), 0);
    EXPECT_EQ(DrawImageAt(-5, -5, white, 1), 0);
    EXPECT_EQ(DrawImageAt(635, 475, white, 0), 0);
    auto pixels = ReadBackBufferPixels();
    // The first picture is whole, 10 * 10. The second starts at -5 and keeps columns and rows 0 to
    // 4; the third has 640 - 635 = 5 columns and 480 - 475 = 5 rows left. None of them overlap, so
    // the areas add up.
    EXPECT_EQ(CountPixels(pixels, White), 100 + 25 + 25);
    EXPECT_EQ(PixelAt(pixels, 20, 30), White);
    EXPECT_EQ(PixelAt(pixels, 29, 39), White);
    EXPECT_EQ(PixelAt(pixels, 30, 39), 0u);
    EXPECT_EQ(PixelAt(pixels, 4, 4), White);
    EXPECT_EQ(PixelAt(pixels, 639, 479), White);
}

TEST_F(PicturesTest, StretchedAndMirroredAtManySizesSampleTheRightEnds) {
    // Red on the left half, blue on the right. More sizes than the backend
    // keeps copies of, each drawn plain and mirrored (reversed x edges).
    std::vector<std::uint32_t> argb = {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF};
    sdltest::WritePng("halves.png", 4, 1, argb, true);
    int halves = LoadImageFile("halves.png", 0);
    ASSERT_GE(halves, 0);
    for (int round = 0; round < 2; ++round) {  // the second round draws from the kept copies
        ClearBackBuffer();
        // Widths 20 to 70, each in both directions, make twelve variants of one picture. Rows
        // start 30 apart and are 10 high, so no draw touches another.
        for (int i = 0; i < 6; ++i) {
            const int width = 20 + 10 * i;
            const int y = 30 * i;
            ASSERT_EQ(DrawImageStretched(0, y, width, y + 10, halves, 1), 0);
            // The left edge is given as the larger x, which mirrors the picture; it still covers
            // columns 300 to 300 + width - 1.
            ASSERT_EQ(DrawImageStretched(300 + width, y, 300, y + 10, halves, 1), 0);
        }
        auto pixels = ReadBackBufferPixels();
        for (int i = 0; i < 6; ++i) {
            const int width = 20 + 10 * i;
            // Samples the middle of each 10-row band, away from its upper and lower edges.
            const int y = 30 * i + 5;
            SCOPED_TRACE("width " + std::to_string(width) + ", round " + std::to_string(round));
            EXPECT_EQ(PixelAt(pixels, 0, y), Red);
            EXPECT_EQ(PixelAt(pixels, width - 1, y), Blue);
            EXPECT_EQ(PixelAt(pixels, width, y), 0u);
            EXPECT_EQ(PixelAt(pixels, 300, y), Blue);
            EXPECT_EQ(PixelAt(pixels, 300 + width - 1, y), Red);
            // The exclusive edge stays on the right when mirrored: column 300 + width is untouched
            // although it was passed as the first x.
            EXPECT_EQ(PixelAt(pixels, 300 + width, y), 0u);
        }
    }
}

TEST_F(PicturesTest, PicturesBeyondTheSizeLimitGiveMinusOne) {
    // A damaged header would otherwise have the decoder ask for gigabytes.
    sdltest::WriteSolidPng("tall.png", 1, 16384, 0xFFFF0000, false);
    // 16384 is the longest side still accepted; one more is refused, in height and in width alike.
    EXPECT_GE(LoadImageFile("tall.png", 0), 0);
    sdltest::WriteSolidPng("taller.png", 1, 16385, 0xFFFF0000, false);
    EXPECT_EQ(LoadImageFile("taller.png", 0), -1);
    sdltest::WriteSolidPng("wider.png", 16385, 1, 0xFFFF0000, false);
    EXPECT_EQ(LoadImageFile("wider.png", 0), -1);
    // Both sides are far below 16384, so this is refused for its area: 4097 * 4096 is 16781312
    // pixels, one column of 4096 more than 4096 * 4096.
    sdltest::WriteSolidPng("larger.png", 4097, 4096, 0xFFFF0000, false);
    EXPECT_EQ(LoadImageFile("larger.png", 0), -1);
}

}  // namespace
}  // namespace sdltest
