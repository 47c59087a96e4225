// The back buffer on the SDL backend: its picture kept across flips, and the
// clear, carried out by the next drawing or at the flip.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_pictures_support.h"

#include <string>
#include <vector>

namespace sdltest {
namespace {

using platform::sdl_testing::ReadBackBufferPixels;
using platform::sdl_testing::ReadWindowPixels;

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

}  // namespace
}  // namespace sdltest
