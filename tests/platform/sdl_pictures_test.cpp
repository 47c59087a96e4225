// Pictures on the SDL backend: loading, transparency, stretching, clipping,
// and the back buffer that keeps its picture across flips.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_test_support.h"

#include <string>
#include <vector>

namespace {

using platform::sdl_testing::ReadBackBufferPixels;
using platform::sdl_testing::ReadWindowPixels;
using sdltest::CountPixels;
using sdltest::PixelAt;

constexpr std::uint32_t Red = 0xFF0000;
constexpr std::uint32_t Blue = 0x0000FF;
constexpr std::uint32_t White = 0xFFFFFF;

class PicturesTest : public sdltest::PlatformTest {
protected:
    // Fills the back buffer with blue by an opaque picture stretched over it.
    void FillBlue() {
        sdltest::WriteSolidPng("blue.png", 4, 4, 0xFF0000FF, false);
        int blue = LoadImageFile("blue.png", 0);
        ASSERT_GE(blue, 0);
        ASSERT_EQ(DrawImageStretched(0, 0, 640, 480, blue, 0), 0);
    }
};

TEST_F(PicturesTest, StretchedDrawCoversExactly150By150Pixels) {
    sdltest::WriteSolidPng("red.png", 7, 13, 0xFFFF0000, false);
    int red = LoadImageFile("red.png", 0);
    ASSERT_GE(red, 0);
    ClearBackBuffer();
    ASSERT_EQ(DrawImageStretched(100, 50, 250, 200, red, 1), 0);
    auto pixels = ReadBackBufferPixels();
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
    EXPECT_EQ(CountPixels(pixels, White), 100 + 25 + 25);
    EXPECT_EQ(PixelAt(pixels, 20, 30), White);
    EXPECT_EQ(PixelAt(pixels, 29, 39), White);
    EXPECT_EQ(PixelAt(pixels, 30, 39), 0u);
    EXPECT_EQ(PixelAt(pixels, 4, 4), White);
    EXPECT_EQ(PixelAt(pixels, 639, 479), White);
}

TEST_F(PicturesTest, PictureWithoutAlphaLeavesOutBlackWithTransparencyAndDrawsItWithout) {
    // Left half black, right half white.
    std::vector<std::uint32_t> argb(8 * 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            argb[static_cast<size_t>(y * 8 + x)] = x < 4 ? 0xFF000000 : 0xFFFFFFFF;
        }
    }
    sdltest::WritePng("half.png", 8, 8, argb, false);
    int half = LoadImageFile("half.png", 0);
    ASSERT_GE(half, 0);

    FillBlue();
    ASSERT_EQ(DrawImageAt(100, 100, half, 1), 0);
    auto keyed = ReadBackBufferPixels();
    EXPECT_EQ(PixelAt(keyed, 100, 100), Blue) << "black is left out";
    EXPECT_EQ(PixelAt(keyed, 103, 107), Blue);
    EXPECT_EQ(PixelAt(keyed, 104, 100), White);

    FillBlue();
    ASSERT_EQ(DrawImageAt(100, 100, half, 0), 0);
    auto opaque = ReadBackBufferPixels();
    EXPECT_EQ(PixelAt(opaque, 100, 100), 0u) << "flag 0 draws black";
    EXPECT_EQ(PixelAt(opaque, 103, 107), 0u);
    EXPECT_EQ(PixelAt(opaque, 104, 100), White);

    FillBlue();
    ASSERT_EQ(DrawImageStretched(100, 100, 140, 140, half, 1), 0);
    auto stretched = ReadBackBufferPixels();
    EXPECT_EQ(PixelAt(stretched, 100, 100), Blue);
    EXPECT_EQ(PixelAt(stretched, 139, 139), White);
    EXPECT_EQ(CountPixels(stretched, White), 20 * 40);
}

TEST_F(PicturesTest, AlphaPictureBlendsWithTransparencyAndIsOpaqueWithout) {
    // Red at alpha 128 on the left, fully transparent black on the right.
    std::vector<std::uint32_t> argb(8 * 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            argb[static_cast<size_t>(y * 8 + x)] = x < 4 ? 0x80FF0000 : 0x00000000;
        }
    }
    sdltest::WritePng("alpha.png", 8, 8, argb, true);
    int alpha = LoadImageFile("alpha.png", 0);
    ASSERT_GE(alpha, 0);

    FillBlue();
    ASSERT_EQ(DrawImageAt(10, 10, alpha, 1), 0);
    auto blended = ReadBackBufferPixels();
    std::uint32_t mixed = PixelAt(blended, 10, 10);
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 128, 3);
    EXPECT_EQ((mixed >> 8) & 0xFF, 0u);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 127, 3);
    EXPECT_EQ(PixelAt(blended, 14, 10), Blue) << "transparent pixels leave the background";

    FillBlue();
    ASSERT_EQ(DrawImageAt(10, 10, alpha, 0), 0);
    auto opaque = ReadBackBufferPixels();
    EXPECT_EQ(PixelAt(opaque, 10, 10), Red);
    EXPECT_EQ(PixelAt(opaque, 14, 10), 0u);
}

// Translucent pixels of several alphas, opaque runs and transparent gaps,
// over a background of a different colour at every pixel: each channel
// moves from the background's value towards the picture's by alpha / 256,
// rounded down; opaque pixels are the picture's own and transparent ones
// leave the background. At its own size, mirrored (a copy made for the
// stretched draw), and clipped by every edge of the screen.
TEST_F(PicturesTest, AlphaPicturesBlendEveryPixelRoundingDown) {
    constexpr int Width = 48;
    constexpr int Height = 5;
    auto source = [](int x, int y) {
        static const std::uint32_t alphas[] = {0x00, 0xFF, 0x01, 0x40, 0x80, 0xFE, 0xFF, 0x00, 0x00, 0xC0, 0xFF, 0x7F};
        std::uint32_t alpha = alphas[(x + y * 5) % 12];
        if (y == 1 && x >= 3 && x < 45) {
            alpha = 0xFF;
        } else if (y == 3 && x >= 2 && x < 41) {
            alpha = static_cast<std::uint32_t>(0x20 + x * 5);
        }
        return alpha << 24 | (static_cast<std::uint32_t>(40 + x * 17) & 0xFF) << 16 |
               (static_cast<std::uint32_t>(250 - y * 31 - x) & 0xFF) << 8 |
               (static_cast<std::uint32_t>(x * y * 13 + 5) & 0xFF);
    };
    auto background = [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>(x * 9 & 0xFF) << 16 |
               static_cast<std::uint32_t>((200 - y * 7) & 0xFF) << 8 | static_cast<std::uint32_t>(x * y & 0xFF);
    };
    std::vector<std::uint32_t> sprite(Width * Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            sprite[static_cast<size_t>(y * Width + x)] = source(x, y);
        }
    }
    std::vector<std::uint32_t> back(640 * 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            back[static_cast<size_t>(y * 640 + x)] = background(x, y);
        }
    }
    sdltest::WritePng("sprite.png", Width, Height, sprite, true);
    sdltest::WritePng("back.png", 640, 480, back, true);
    const int picture = LoadImageFile("sprite.png", 0);
    const int field = LoadImageFile("back.png", 0);
    ASSERT_GE(picture, 0);
    ASSERT_GE(field, 0);
    struct Case {
        const char* what;
        int x;
        int y;
        bool mirrored;
    };
    const Case cases[] = {
        {"inside", 4, 3, false},
        {"off the left and top", -5, -2, false},
        {"off the right and bottom", 620, 477, false},
        {"mirrored", 300, 200, true},
        {"mirrored, off the right", 610, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(DrawImageAt(0, 0, field, 0), 0);
        if (c.mirrored) {
            ASSERT_EQ(DrawImageStretched(c.x + Width, c.y, c.x, c.y + Height, picture, 1), 0);
        } else {
            ASSERT_EQ(DrawImageAt(c.x, c.y, picture, 1), 0);
        }
        const auto pixels = ReadBackBufferPixels();
        int differing = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const int sx = c.mirrored ? Width - 1 - (x - c.x) : x - c.x;
                const int sy = y - c.y;
                const bool covered = x - c.x >= 0 && x - c.x < Width && sy >= 0 && sy < Height;
                const std::uint32_t s = covered ? source(sx, sy) : 0;
                const std::uint32_t a = s >> 24;
                const std::uint32_t d = background(x, y) & 0xFFFFFF;
                std::uint32_t want = 0;
                for (int shift : {16, 8, 0}) {
                    const std::uint32_t from = (d >> shift) & 0xFF;
                    const std::uint32_t to = (s >> shift) & 0xFF;
                    want |= (a == 0xFF ? to : (from * (256 - a) + to * a) >> 8) << shift;
                }
                if (PixelAt(pixels, x, y) != want && ++differing <= 3) {
                    ADD_FAILURE() << "at " << x << "," << y << " alpha " << a << ": " << std::hex
                                  << PixelAt(pixels, x, y) << " drawn, " << want << " wanted";
                }
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(PicturesTest, SecondFlipWithoutDrawingShowsTheSamePicture) {
    sdltest::WriteSolidPng("red.png", 30, 20, 0xFFFF0000, false);
    int red = LoadImageFile("red.png", 0);
    ASSERT_GE(red, 0);
    ClearBackBuffer();
    DrawImageAt(200, 100, red, 1);
    ASSERT_EQ(FlipBackBuffer(), 0);
    auto first = ReadWindowPixels();
    ASSERT_EQ(first.size(), 640u * 480u);
    EXPECT_EQ(CountPixels(first, Red), 600);
    ASSERT_EQ(FlipBackBuffer(), 0);
    auto second = ReadWindowPixels();
    EXPECT_EQ(first, second);
    EXPECT_EQ(CountPixels(ReadBackBufferPixels(), Red), 600) << "the back buffer keeps its picture";
    // Drawn over without a clear: the kept picture and the new draw.
    sdltest::WriteSolidPng("white.png", 10, 10, 0xFFFFFFFF, false);
    const int white = LoadImageFile("white.png", 0);
    ASSERT_EQ(DrawImageAt(0, 0, white, 1), 0);
    ASSERT_EQ(FlipBackBuffer(), 0);
    const auto third = ReadWindowPixels();
    EXPECT_EQ(CountPixels(third, Red), 600);
    EXPECT_EQ(CountPixels(third, White), 100);
}

TEST_F(PicturesTest, ClearFillsBlack) {
    sdltest::WriteSolidPng("red.png", 4, 4, 0xFFFF0000, false);
    int red = LoadImageFile("red.png", 0);
    DrawImageStretched(0, 0, 640, 480, red, 0);
    ClearBackBuffer();
    EXPECT_EQ(CountPixels(ReadBackBufferPixels(), 0), 640 * 480);
}

TEST_F(PicturesTest, ClearHoldsAroundAPictureThatCoversOnlyPartOfTheScreen) {
    // The clear is carried out by the next drawing, or left out when that
    // drawing covers the whole screen with opaque pixels.
    sdltest::WriteSolidPng("red.png", 30, 20, 0xFFFF0000, false);
    int red = LoadImageFile("red.png", 0);
    ASSERT_GE(red, 0);
    FillBlue();
    ClearBackBuffer();
    ASSERT_EQ(DrawImageAt(0, 0, red, 0), 0);  // at the corner, far from covering the screen
    auto partial = ReadBackBufferPixels();
    EXPECT_EQ(CountPixels(partial, Red), 600);
    EXPECT_EQ(CountPixels(partial, 0), 640 * 480 - 600);

    ClearBackBuffer();
    FillBlue();
    ASSERT_EQ(FlipBackBuffer(), 0);
    EXPECT_EQ(CountPixels(ReadWindowPixels(), Blue), 640 * 480);
    ClearBackBuffer();
    ASSERT_EQ(FlipBackBuffer(), 0);
    EXPECT_EQ(CountPixels(ReadWindowPixels(), 0), 640 * 480) << "a clear with nothing drawn after it";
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
        for (int i = 0; i < 6; ++i) {
            const int width = 20 + 10 * i;
            const int y = 30 * i;
            ASSERT_EQ(DrawImageStretched(0, y, width, y + 10, halves, 1), 0);
            ASSERT_EQ(DrawImageStretched(300 + width, y, 300, y + 10, halves, 1), 0);
        }
        auto pixels = ReadBackBufferPixels();
        for (int i = 0; i < 6; ++i) {
            const int width = 20 + 10 * i;
            const int y = 30 * i + 5;
            SCOPED_TRACE("width " + std::to_string(width) + ", round " + std::to_string(round));
            EXPECT_EQ(PixelAt(pixels, 0, y), Red);
            EXPECT_EQ(PixelAt(pixels, width - 1, y), Blue);
            EXPECT_EQ(PixelAt(pixels, width, y), 0u);
            EXPECT_EQ(PixelAt(pixels, 300, y), Blue);
            EXPECT_EQ(PixelAt(pixels, 300 + width - 1, y), Red);
            EXPECT_EQ(PixelAt(pixels, 300 + width, y), 0u);
        }
    }
}

TEST_F(PicturesTest, PicturesBeyondTheSizeLimitGiveMinusOne) {
    // A damaged header would otherwise have the decoder ask for gigabytes.
    sdltest::WriteSolidPng("tall.png", 1, 16384, 0xFFFF0000, false);
    EXPECT_GE(LoadImageFile("tall.png", 0), 0);
    sdltest::WriteSolidPng("taller.png", 1, 16385, 0xFFFF0000, false);
    EXPECT_EQ(LoadImageFile("taller.png", 0), -1);
    sdltest::WriteSolidPng("wider.png", 16385, 1, 0xFFFF0000, false);
    EXPECT_EQ(LoadImageFile("wider.png", 0), -1);
    sdltest::WriteSolidPng("larger.png", 4097, 4096, 0xFFFF0000, false);
    EXPECT_EQ(LoadImageFile("larger.png", 0), -1);
}

}  // namespace
