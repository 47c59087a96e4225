// Text on the SDL backend, drawn: formatting, where a text stands, smoothing
// and colour, and every text of the game exactly as SDL2_ttf rasterises it.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_text_support.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace sdltest {
namespace {

using platform::sdl_testing::FaceForText;
using platform::sdl_testing::ReadBackBufferPixels;
using platform::sdl_testing::TextFaceReport;

// The %4d format pads 7 to four characters, so both calls must lay out the same string and whole
// frames can be compared pixel for pixel.
TEST_F(TextTest, FormattedFourDigitSevenDrawsLikeThreeSpacesAndSeven) {
    int font = CreateFontToHandle(Cp932(Meiryo).c_str(), 40, -1, FontTypeAntialiased, -1, -1, 0, -1);
    ASSERT_GE(font, 0);
    ClearBackBuffer();
    ASSERT_EQ(DrawFormattedTextToHandle(10, 10, MakeColor(255, 255, 255), font, "%4d", 7), 0);
    auto formatted = ReadBackBufferPixels();
    // Starting from black again matters: a smoothed text blended over itself gets brighter edges,
    // so the frames would differ even for equal strings.
    ClearBackBuffer();
    ASSERT_EQ(DrawFormattedTextToHandle(10, 10, MakeColor(255, 255, 255), font, "%s", "   7"), 0);
    auto plain = ReadBackBufferPixels();
    // Two blank frames would be equal as well, so the text has to show before the comparison means
    // anything.
    EXPECT_GT(LitPixels(formatted), 20);
    EXPECT_EQ(formatted, plain);

    // The same with the default font.
    ClearBackBuffer();
    ASSERT_EQ(DrawFormattedTextDefault(10, 10, MakeColor(255, 255, 0), "%4d", 7), 0);
    auto defaultFormatted = ReadBackBufferPixels();
    ClearBackBuffer();
    ASSERT_EQ(DrawTextDefault(10, 10, "   7", MakeColor(255, 255, 0), 0), 0);
    EXPECT_EQ(defaultFormatted, ReadBackBufferPixels());
    EXPECT_GT(LitPixels(defaultFormatted), 10);
    // Nothing left of column 10 + three spaces' width is lit: the 7 is right-aligned.
    for (int y = 0; y < 480; ++y) {
        // The text starts at column 10, so these 14 columns are the margin and the first four
        // columns of the padding. Without the leading spaces the 7 would start near column 10 and
        // light pixels here.
        for (int x = 0; x < 14; ++x) {
            EXPECT_EQ(sdltest::PixelAt(defaultFormatted, x, y), 0u);
        }
    }
}

TEST_F(TextTest, TextPositionIsTheTopLeftCorner) {
    ClearBackBuffer();
    SetDefaultFontFace(Cp932(Heavy).c_str(), -1);
    SetDefaultFontSize(50);
    ASSERT_EQ(DrawTextDefault(300, 200, Cp932("スタート").c_str(), MakeColor(255, 255, 255), 0), 0);
    auto pixels = ReadBackBufferPixels();
    // The bounds start inside out, so the first lit pixel sets all four. With nothing lit minX
    // stays 640 and the check against 312 fails, so a blank frame needs no check of its own.
    int minX = 640, minY = 480, maxX = -1, maxY = -1;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (sdltest::PixelAt(pixels, x, y) != 0) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
        }
    }
    EXPECT_GE(minX, 300);
    // A glyph may begin a little inside its cell: the first lit column may lie up to 11 pixels,
    // and the first lit row up to 19, from the corner given.
    EXPECT_LT(minX, 312);
    EXPECT_GE(minY, 200);
    EXPECT_LT(minY, 220);
    EXPECT_LT(maxY, 200 + 75);
    EXPECT_GT(maxX, 300 + 120) << "four characters of about 50 pixels";
}

TEST_F(TextTest, DefaultFontIsNotSmoothedAndFontTypeTwoIs) {
    ClearBackBuffer();
    ASSERT_EQ(DrawTextDefault(0, 0, Cp932("体重スタート").c_str(), MakeColor(255, 255, 255), 0), 0);
    SetDefaultFontFace(Cp932(Heavy).c_str(), -1);
    SetDefaultFontSize(30);
    ASSERT_EQ(DrawTextDefault(0, 100, Cp932("もう一度プレイしますか").c_str(), MakeColor(255, 255, 255), 0), 0);
    auto mono = ReadBackBufferPixels();
    std::set<std::uint32_t> monoValues(mono.begin(), mono.end());
    // Comparing the set of values rules out every in-between shade and also requires both black
    // and white to be present. One frame holds both texts, one in the font as the test finds it
    // and one after a change of face and size.
    EXPECT_EQ(monoValues, (std::set<std::uint32_t>{0u, 0xFFFFFFu}));

    int font = CreateFontToHandle(Cp932(Meiryo).c_str(), 30, -1, FontTypeAntialiased, -1, -1, 0, -1);
    ClearBackBuffer();
    DrawFormattedTextToHandle(0, 0, MakeColor(255, 255, 255), font, "%s", Cp932("体重：＋12ｷﾛ").c_str());
    auto smooth = ReadBackBufferPixels();
    std::set<std::uint32_t> smoothValues(smooth.begin(), smooth.end());
    EXPECT_GT(smoothValues.size(), 4u) << "anti-aliased edges have shades of grey";
}

TEST_F(TextTest, TextColourIsTheColourGiven) {
    ClearBackBuffer();
    DrawTextDefault(0, 0, Cp932("体重").c_str(), MakeColor(255, 0, 0), 0);
    auto pixels = ReadBackBufferPixels();
    EXPECT_GT(sdltest::CountPixels(pixels, 0xFF0000), 20);
    // Red and black together must fill all 307200 pixels, which leaves no room for a blended
    // shade. A black frame would meet this too, hence the count of red pixels before it.
    EXPECT_EQ(sdltest::CountPixels(pixels, 0xFF0000) + sdltest::CountPixels(pixels, 0), 640 * 480);
}

// What SDL2_ttf makes of a whole text (UTF-8) in a face, over a one-colour
// picture: each channel moved from the picture's towards the text's by
// alpha / 256, rounded down (opaque pixels the text's own colour), pixels
// 0x00RRGGBB.
std::vector<std::uint32_t> RasterisedWhole(const TextFaceReport& face, int size, bool smooth,
                                           const std::string& utf8, SDL_Color colour, int x, int y,
                                           std::uint32_t background) {
    // Stays empty if opening, rendering or converting fails; the caller notices by comparing
    // sizes.
    std::vector<std::uint32_t> pixels;
    TTF_Font* font = TTF_OpenFontIndex(face.face.path.c_str(), size, face.face.index);
    if (font == nullptr) {
        return pixels;
    }
    // Hinting changes the glyph shapes, so it must be set before rendering, and differently for
    // smoothed and mono text.
    TTF_SetFontHinting(font, smooth ? TTF_HINTING_NORMAL : TTF_HINTING_MONO);
    SDL_Surface* text = smooth ? TTF_RenderUTF8_Blended(font, utf8.c_str(), colour)
                               : TTF_RenderUTF8_Solid(font, utf8.c_str(), colour);
    // Solid text comes as an 8-bit palette surface, blended text as 32-bit with alpha. Converting
    // both to ARGB8888 lets one loop read the alpha from the top byte.
    SDL_Surface* argb = text == nullptr ? nullptr : SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb != nullptr) {
        pixels.assign(640 * 480, background);
        for (int row = 0; row < argb->h; ++row) {
            // The pitch counts bytes and may exceed four times the width, so the row offset is
            // added to a byte pointer before the cast.
            const auto* line = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(argb->pixels) +
                                                                      row * argb->pitch);
            for (int column = 0; column < argb->w; ++column) {
                const int px = x + column;
                const int py = y + row;
                const std::uint32_t s = line[column];
                const std::uint32_t a = s >> 24;
                // Clips to the screen while the coordinates are still signed; a negative one would
                // wrap to a huge index in the cast below.
                if (px < 0 || py < 0 || px >= 640 || py >= 480 || a == 0) {
                    continue;
                }
                std::uint32_t& d = pixels[static_cast<size_t>(py) * 640 + static_cast<size_t>(px)];
                std::uint32_t mixed = 0;
                for (int shift : {16, 8, 0}) {
                    const std::uint32_t from = (d >> shift) & 0xFF;
                    const std::uint32_t to = (s >> shift) & 0xFF;
                    // Red going from 32 to 250 at alpha 128 gives (4096 + 32000) >> 8 = 141.
                    // Opaque pixels need their own branch, because the formula at alpha 255 gives
                    // 63782 >> 8 = 249 and not 250.
                    mixed |= (a == 0xFF ? to : (from * (256 - a) + to * a) >> 8) << shift;
                }
                d = mixed;
            }
        }
    }
    // SDL_FreeSurface ignores null, so a failed rendering or conversion needs no branch here.
    SDL_FreeSurface(argb);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    return pixels;
}

// Every text the game draws, in its faces and sizes, comes out exactly as
// SDL2_ttf rasterises it whole, blended with that rounding, wherever it is
// placed, the edges of the screen included.
TEST_F(TextTest, TextsComeOutAsRasterisedWholeAndBlendedRoundingDown) {
    sdltest::WriteSolidPng("teal.png", 640, 480, 0xFF208070, false);
    const int background = LoadImageFile("teal.png", 0);
    ASSERT_GT(background, 0);
    struct Case {
        const std::string* face;
        int size;
        bool smooth;  // a font made with FontTypeAntialiased, else the default font (mono)
        const char* text;
        int x;
        int y;
    };
    const Case cases[] = {
        {&Meiryo, 20, true, "体重：＋0ｷﾛ", 10, 10},
        {&Meiryo, 20, true, "体重：＋7ｷﾛ", 10, 10},
        {&Meiryo, 20, true, "体重：＋1234567890ｷﾛ", 10, 10},
        {&Meiryo, 20, true, "スピード：＋12", 200, 10},
        {&Meiryo, 20, true, "スピード：＋3", 590, 470},
        {&Meiryo, 40, true, "   7", 210, 120},
        {&Meiryo, 40, true, "1018", 210, 120},
        {&Meiryo, 50, true, " 456", -20, -15},
        {&Heavy, 30, false, "スタート", 250, 260},
        {&Heavy, 30, false, "アイテム説明", 250, 300},
        {&Heavy, 30, false, "もう一度プレイしますか", 300, 300},
        {&Heavy, 20, false, "はい", 420, 350},
        {&Heavy, 20, false, "いいえ", 415, 390},
        {&Heavy, 50, false, "～　R E A D Y　～", 120, 200},  // the face has only the wave dash
        {&Heavy, 30, false, "①体重②", 100, 100},         // the face lacks ①: another draws the text
        {&Heavy, 50, false, "G O ！", 300, 201},
        {&Gothic, 16, false, "体重スタート AVTo 1/2", 3, 460},
        // Glyphs reaching left of their pen: the first shifts the line right.
        {&Meiryo, 20, true, "jY jY", 30, 40},
        {&Meiryo, 30, false, "jj Yj", 30, 40},
    };
    // Over the picture's 32, 128, 112 this colour raises red and lowers green and blue, so the
    // rounding is tested in both directions.
    const SDL_Color colour{250, 60, 20, 255};
    for (const Case& c : cases) {
        // The cases share the same assertion lines, so the trace names the face, size and text in
        // a failure.
        SCOPED_TRACE(*c.face + " " + std::to_string(c.size) + " \"" + c.text + "\"");
        const std::string text = Cp932(c.text);
        ClearBackBuffer();
        DrawImageAt(0, 0, background, 0);
        if (c.smooth) {
            const int font = CreateFontToHandle(Cp932(*c.face).c_str(), c.size, -1, FontTypeAntialiased, -1, -1, 0, -1);
            ASSERT_GE(font, 0);
            ASSERT_EQ(DrawFormattedTextToHandle(c.x, c.y, MakeColor(colour.r, colour.g, colour.b), font, "%s",
                                                text.c_str()), 0);
        } else {
            SetDefaultFontFace(Cp932(*c.face).c_str(), -1);
            SetDefaultFontSize(c.size);
            ASSERT_EQ(DrawTextDefault(c.x, c.y, text.c_str(), MakeColor(colour.r, colour.g, colour.b), 0), 0);
        }
        const std::vector<std::uint32_t> drawn = ReadBackBufferPixels();
        // Asks which face draws this text and with which characters, look-alikes included, so the
        // reference uses the same ones. The choice of face is taken as given here; only position,
        // shapes and blending are compared.
        const TextFaceReport face = FaceForText(Cp932(*c.face).c_str(), c.size, text.c_str());
        const std::vector<std::uint32_t> whole =
            RasterisedWhole(face, c.size, c.smooth, face.utf8Text, colour, c.x, c.y, 0x208070);
        // Stops at an empty reference before the loops below read pixels from it.
        ASSERT_EQ(whole.size(), drawn.size());
        EXPECT_GT(640 * 480 - sdltest::CountPixels(whole, 0x208070), 20) << "the text shows";
        int differing = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                // The count goes up only for unequal pixels, as && stops early. The first three
                // are reported in detail and the rest merely counted, which keeps a shifted text
                // from flooding the log.
                if (sdltest::PixelAt(drawn, x, y) != sdltest::PixelAt(whole, x, y) && ++differing <= 3) {
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << sdltest::PixelAt(drawn, x, y)
                                  << " drawn, " << sdltest::PixelAt(whole, x, y) << " rasterised whole";
                }
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace sdltest
