// The picture at any window size, on both presenting paths: black bars, a
// centred 4:3 picture, exact repetition at whole multiples, sharp edges in
// between.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_test_support.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>

namespace {

namespace hooks = platform::sdl_testing;

// A picture whose every pixel differs from every other and none is black.
std::uint32_t PatternAt(int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>((x & 0xFF) << 16) | static_cast<std::uint32_t>((y & 0xFF) << 8) |
           static_cast<std::uint32_t>(0x80 | (x >> 8) | ((y >> 8) << 2));
}

// Draws a full-screen picture into the back buffer and presents it.
void DrawAndFlip(const std::vector<std::uint32_t>& argb) {
    sdltest::WritePng("picture.png", 640, 480, argb, false);
    const int picture = LoadImageFile("picture.png", 0);
    ASSERT_GT(picture, 0);
    ASSERT_EQ(DrawImageAt(0, 0, picture, 0), 0);
    ASSERT_EQ(FlipBackBuffer(), 0);
}

std::vector<std::uint32_t> Pattern() {
    std::vector<std::uint32_t> argb(640 * 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            argb[static_cast<size_t>(y * 640 + x)] = PatternAt(x, y);
        }
    }
    return argb;
}

// Columns alternately black and white.
std::vector<std::uint32_t> Stripes() {
    std::vector<std::uint32_t> argb(640 * 480);
    for (size_t i = 0; i < argb.size(); ++i) {
        argb[i] = (i % 640) % 2 == 0 ? 0xFF000000u : 0xFFFFFFFFu;
    }
    return argb;
}

std::uint32_t At(const hooks::WindowPicture& picture, int x, int y) {
    return picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)];
}

// The smallest rectangle holding every pixel that is not black.
SDL_Rect PictureBox(const hooks::WindowPicture& picture) {
    int left = picture.width;
    int top = picture.height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (At(picture, x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

// Presenting path and window size.
using Case = std::tuple<std::string, int, int>;

class ScalingTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // The accelerated path's code runs on SDL's software renderer here:
        // the dummy driver has no graphics device.
        setenv("NIKU_MATSURI_RENDERER", std::get<0>(GetParam()).c_str(), 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        platform_.SetUpHere();
        hooks::SetPacing(false);
        ASSERT_EQ(hooks::PresentPath(), std::get<0>(GetParam()));
    }
    void TearDown() override { platform_.TearDownHere(); }

    // The platform fixture, run from this one's SetUp and TearDown.
    sdltest::HeldPlatform platform_;
};

TEST_P(ScalingTest, CentredFourByThreeBetweenBlackBarsRepeatedExactlyAtWholeMultiples) {
    const auto& [path, width, height] = GetParam();
    hooks::ResizeWindow(width, height);
    DrawAndFlip(Pattern());
    const hooks::WindowPicture shot = hooks::ReadWholeWindow();
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);

    // Everything but the picture is black, and the picture is as large as fits.
    const SDL_Rect box = PictureBox(shot);
    EXPECT_TRUE(box.w == width || box.h == height) << box.w << "x" << box.h;
    EXPECT_LE(std::abs(3 * box.w - 4 * box.h), 4) << "4:3 within a pixel: " << box.w << "x" << box.h;
    EXPECT_LE(std::abs(box.x - (width - box.x - box.w)), 1) << "centred across";
    EXPECT_LE(std::abs(box.y - (height - box.y - box.h)), 1) << "centred down";
    int inside = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            inside += At(shot, x, y) != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(inside, box.w * box.h) << "no black inside the picture";

    const int multiple = box.w / 640;
    if (box.w == 640 * multiple && box.h == 480 * multiple) {
        int wrong = 0;
        for (int y = 0; y < box.h; ++y) {
            for (int x = 0; x < box.w; ++x) {
                wrong += At(shot, box.x + x, box.y + y) != (PatternAt(x / multiple, y / multiple) & 0xFFFFFF) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "every pixel repeated exactly " << multiple << " times each way";
    }
}

// Sizes between two whole multiples, above 2x (below, smoothing is all there is).
class SharpTest : public ScalingTest {};

TEST_P(SharpTest, EdgesStaySharpBetweenWholeMultiples) {
    const auto& [path, width, height] = GetParam();
    hooks::ResizeWindow(width, height);
    DrawAndFlip(Stripes());
    const hooks::WindowPicture shot = hooks::ReadWholeWindow();
    const SDL_Rect box{(width - std::min(width, height * 4 / 3)) / 2, 0, std::min(width, height * 4 / 3), height};
    const int multiple = box.w / 640;
    ASSERT_GE(multiple, 2);
    ASSERT_NE(box.w, 640 * multiple);
    // Along the middle row: runs of pure black or white (the columns) with at
    // most two mixed pixels between two columns; each whole column shows at
    // least multiple - 1 pure pixels; and some pixels are mixed (smooth, not
    // nearest). The first run may be cut by the start of the scan: not counted.
    const int y = height / 2;
    int mixedRun = 0;
    int longestMixedRun = 0;
    int mixed = 0;
    int pureRun = 0;
    int shortestPureRun = box.w;
    std::uint32_t runColour = 0x1;
    bool wholeRun = false;  // the current run started after the scan did
    for (int x = box.x + 2; x < box.x + box.w - 2; ++x) {
        const std::uint32_t pixel = At(shot, x, y);
        const bool pure = pixel == 0 || pixel == 0xFFFFFF;
        if (!pure) {
            ++mixed;
            ++mixedRun;
            longestMixedRun = std::max(longestMixedRun, mixedRun);
            if (pureRun > 0 && wholeRun) {
                shortestPureRun = std::min(shortestPureRun, pureRun);
            }
            wholeRun = true;
            pureRun = 0;
            runColour = 0x1;
            continue;
        }
        mixedRun = 0;
        if (pixel != runColour && pureRun > 0) {
            if (wholeRun) {
                shortestPureRun = std::min(shortestPureRun, pureRun);
            }
            wholeRun = true;
            pureRun = 0;
        }
        runColour = pixel;
        ++pureRun;
    }
    EXPECT_LE(longestMixedRun, 2);
    EXPECT_GE(shortestPureRun, std::max(1, multiple - 1));
    EXPECT_GT(mixed, box.w / 40) << "the rest of the way is smooth";
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return std::get<0>(info.param) + "_" + std::to_string(std::get<1>(info.param)) + "x" +
           std::to_string(std::get<2>(info.param));
}

std::vector<Case> OnBothPaths(const std::vector<std::pair<int, int>>& sizes) {
    std::vector<Case> cases;
    for (const char* path : {"software", "accelerated"}) {
        for (const auto& [width, height] : sizes) {
            cases.emplace_back(path, width, height);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScalingTest,
                         ::testing::ValuesIn(OnBothPaths(
                             {{640, 480}, {1280, 960}, {1920, 1440}, {1920, 1080}, {1000, 1000}, {3840, 2160}})),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(Sizes, SharpTest,
                         ::testing::ValuesIn(OnBothPaths({{1920, 1080}, {3840, 2160}})), CaseName);

}  // namespace
