// A whole-screen picture drawn again copies only what was drawn over it
// since, and a draw the back buffer still shows from the last frame is left
// out: every frame of a run of frames must come out as it does when the
// picture is copied whole each time and everything is drawn.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_test_support.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::sdl_testing::KeepWholeScreenPictures;
using platform::sdl_testing::ReadBackBufferPixels;
using platform::sdl_testing::ReleasePicturesAndSounds;
using platform::sdl_testing::ResizeWindow;

class RedrawTest : public sdltest::PlatformTest {
protected:
    void TearDown() override {
        KeepWholeScreenPictures(true);
        sdltest::PlatformTest::TearDown();
    }
};

// A picture whose every pixel differs from its neighbours', so that a pixel
// left from another frame or copied from the wrong place shows. With holes,
// some pixels are transparent or translucent, and so is a margin of
// different widths on each side (a picture is noted only where it shows).
std::vector<std::uint32_t> Pattern(int width, int height, std::uint32_t seed, bool holes) {
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool margin = x < 9 || y < 6 || x >= width - 4 || y >= height - 11;
            const bool edge = x == 9 || y == 6 || x == width - 5 || y == height - 12;
            const std::uint32_t alpha = !holes    ? 0xFF
                                        : margin  ? 0x00
                                        : edge    ? 0x40
                                        : (x + y) % 7 == 0 ? 0x00
                                        : (x * y) % 5 == 0 ? 0x80
                                                           : 0xFF;
            pixels[static_cast<size_t>(y) * width + x] =
                alpha << 24 | ((x * 7 + seed) & 0xFF) << 16 | ((y * 5 + seed * 3) & 0xFF) << 8 | ((x ^ y) & 0xFF);
        }
    }
    return pixels;
}

struct Pictures {
    int field = -1;   // the whole-screen picture most frames start with
    int other = -1;   // another whole-screen picture
    int item = -1;    // a small picture with transparent and translucent pixels
    int icon = -1;    // a smaller one, mostly drawn where it was in the last frame
    int tile = -1;    // a small opaque picture (copied, not blended)
};

// Frame k of a run that moves items over the field, changes texts, and now
// and then does what a frame may do instead: another background, none, the
// field one pixel off, or stretched and mirrored over the whole screen.
// Icons and a text stay where they were for frames on end, are left out
// now and then, moved a pixel, drawn over by items passing, or drawn
// between two copies of the field. An opaque tile and a new text cross the
// items' paths before the items are drawn.
void DrawFrame(const Pictures& p, int k) {
    ClearBackBuffer();
    switch (k % 10) {
        case 3: DrawImageAt(0, 0, p.other, 0); break;
        case 5: break;  // no background: the clear shows
        case 6:
            DrawImageAt(0, 0, p.field, 0);
            DrawImageAt(400, 0, p.icon, 1);
            DrawImageAt(0, 0, p.field, 0);
            break;
        case 7: DrawImageAt(1, 0, p.field, 0); break;
        case 8: DrawImageStretched(640, 0, 0, 480, p.field, 0); break;
        default: DrawImageAt(0, 0, p.field, 0); break;
    }
    if (k % 6 != 2) {
        DrawImageAt(k % 9 == 4 ? 401 : 400, 0, p.icon, 1);
    }
    DrawImageAt(500, 0, p.icon, 1);
    DrawImageAt(120, 150, p.icon, 1);  // items pass over it
    DrawImageAt(620 - (k * 23) % 640, 75 + (k * 37) % 360, p.tile, 0);
    DrawFormattedTextDefault(580 - (k * 31) % 600, 215, MakeColor(0, 255, 0), "%d", k);
    for (int i = 0; i < 12; ++i) {
        const int x = 600 - (k * (3 + i % 4) + i * 53) % 700;
        const int y = 70 + 140 * (i % 3) + (i * k) % 11;
        DrawImageAt(x, y, p.item, 1);
    }
    DrawImageAt(300, 90, p.icon, 1);  // in the items' way
    if (k % 4 == 0) {
        DrawImageStretched(20, 200, 170, 350, p.item, 1);
    }
    DrawFormattedTextDefault(10, 10, MakeColor(255, 0, 0), "%d kg", k * 7);
    DrawFormattedTextDefault(200, 10, MakeColor(0, 0, 255), "speed %d", k / 5);
}

// Frame k of a quiet run: an icon stays where it is, and in every other
// frame two items are drawn after it whose areas, joined, reach over it
// without overlapping it; an item standing still has another come to it
// from the right and pass under it.
void DrawQuietFrame(const Pictures& p, int k) {
    DrawImageAt(0, 0, p.field, 0);
    DrawImageAt(231, 299, p.icon, 1);
    if (k % 2 == 1) {
        DrawImageAt(91, 294, p.item, 1);
        DrawImageAt(151, 334, p.item, 1);
    }
    DrawImageAt(420 - 7 * k, 20 + k % 3, p.item, 1);
    DrawImageAt(60, 10, p.item, 1);
}

using FrameDrawing = void (*)(const Pictures& p, int k);

std::vector<std::vector<std::uint32_t>> RunFrames(const Pictures& p, int frames, bool keep,
                                                  FrameDrawing drawFrame) {
    KeepWholeScreenPictures(keep);
    std::vector<std::vector<std::uint32_t>> shown;
    for (int k = 0; k < frames; ++k) {
        if (k == 20) {
            ResizeWindow(800, 600);  // the back buffer moves out of the window's framebuffer
        } else if (k == 24) {
            ResizeWindow(640, 480);  // and back into it
        }
        drawFrame(p, k);
        shown.push_back(ReadBackBufferPixels());
        FlipBackBuffer();
    }
    return shown;
}

TEST_F(RedrawTest, FramesComeOutAsWithTheWholePictureCopiedEachTime) {
    sdltest::WritePng("field.png", 640, 480, Pattern(640, 480, 1, false), false);
    sdltest::WritePng("other.png", 640, 480, Pattern(640, 480, 90, false), false);
    sdltest::WritePng("item.png", 150, 150, Pattern(150, 150, 40, true), true);
    sdltest::WritePng("icon.png", 48, 40, Pattern(48, 40, 70, true), true);
    sdltest::WritePng("tile.png", 30, 24, Pattern(30, 24, 20, false), false);
    Pictures p;
    p.field = LoadImageFile("field.png", 0);
    p.other = LoadImageFile("other.png", 0);
    p.item = LoadImageFile("item.png", 0);
    p.icon = LoadImageFile("icon.png", 0);
    p.tile = LoadImageFile("tile.png", 0);
    ASSERT_GT(p.field, 0);
    ASSERT_GT(p.other, 0);
    ASSERT_GT(p.item, 0);
    ASSERT_GT(p.icon, 0);
    ASSERT_GT(p.tile, 0);
    const int frames = 60;
    for (FrameDrawing drawFrame : {DrawFrame, DrawQuietFrame}) {
        const auto reference = RunFrames(p, frames, false, drawFrame);
        const auto kept = RunFrames(p, frames, true, drawFrame);
        ASSERT_EQ(kept.size(), reference.size());
        ASSERT_FALSE(reference[1] == reference[2]) << "the frames differ from one to the next";
        for (int k = 0; k < frames; ++k) {
            int wrong = 0;
            for (size_t i = 0; i < reference[k].size(); ++i) {
                wrong += kept[k][i] != reference[k][i] ? 1 : 0;
            }
            EXPECT_EQ(wrong, 0) << "pixels of frame " << k << (drawFrame == DrawFrame ? "" : " (quiet)") << " differ";
        }
    }
}

// The pictures released in the middle of a frame that has not drawn the
// icon of the frame before yet: the field shows where it was, as when the
// field is copied whole.
TEST_F(RedrawTest, PicturesReleasedInAFrameLeaveTheFieldUnderWhatWasHeld) {
    sdltest::WritePng("field.png", 640, 480, Pattern(640, 480, 1, false), false);
    sdltest::WritePng("icon.png", 48, 40, Pattern(48, 40, 70, true), true);
    std::vector<std::vector<std::uint32_t>> shown;
    for (bool keep : {false, true}) {
        KeepWholeScreenPictures(keep);
        const int field = LoadImageFile("field.png", 0);
        const int icon = LoadImageFile("icon.png", 0);
        ASSERT_GT(field, 0);
        ASSERT_GT(icon, 0);
        DrawImageAt(0, 0, field, 0);
        DrawImageAt(400, 0, icon, 1);
        FlipBackBuffer();
        DrawImageAt(0, 0, field, 0);
        ReleasePicturesAndSounds();
        shown.push_back(ReadBackBufferPixels());
        FlipBackBuffer();
    }
    ASSERT_EQ(shown[0].size(), shown[1].size());
    ASSERT_FALSE(shown[0].empty());
    EXPECT_TRUE(shown[0] == shown[1]) << "the icon still shows over the field";
}

}  // namespace
