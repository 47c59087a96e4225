// Pictures on the SDL backend, their transparency: black left out of a
// picture without alpha, alpha blended, every pixel rounded down as SDL2
// blends it, and both drawn opaque when the draw asks for no transparency.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_pictures_support.h"

#include <string>
#include <vector>

namespace sdltest {
namespace {

using platform::sdl_testing::ReadBackBufferPixels;

// An 8 x 8 picture, its left half one colour and its right half another.
void WriteHalves(const std::string& path, std::uint32_t left, std::uint32_t right, bool alpha) {
    std::vector<std::uint32_t> argb(8 * 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            argb[static_cast<size_t>(y * 8 + x)] = x < 4 ? left : right;
        }
    }
    sdltest::WritePng(path, 8, 8, argb, alpha);
}

TEST_F(PicturesTest, PictureWithoutAlphaLeavesOutBlackWithTransparencyAndDrawsItWithout) {
    // Left half black, right half white.
    WriteHalves("half.png", 0xFF000000, 0xFFFFFFFF, false);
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
    WriteHalves("alpha.png", 0x80FF0000, 0x00000000, true);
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

}  // namespace
}  // namespace sdltest
