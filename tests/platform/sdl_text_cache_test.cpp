// Text on the SDL backend, the cache of drawn texts: a text drawn again looks
// as it did the first time, repeated texts and settings cost nothing, and the
// cache stays bounded.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_text_support.h"
#include "platform/sdl/draw/text.h"

#include <string>
#include <vector>

namespace sdltest {
namespace {

using platform::sdl_testing::ReadBackBufferPixels;
using platform::sdl_testing::TextCache;

// A text drawn again comes from the cache, the first time it is laid out:
// the two must leave the same pixels over a coloured picture and across the
// clip's edges, mono and smoothed.
TEST_F(TextTest, ATextDrawnAgainLooksAsItDidTheFirstTime) {
    sdltest::WriteSolidPng("teal.png", 640, 480, 0xFF208070, false);
    const int background = LoadImageFile("teal.png", 0);
    ASSERT_GT(background, 0);
    const int smooth = CreateFontToHandle(Cp932(Meiryo).c_str(), 30, -1, FontTypeAntialiased, -1, -1, 0, -1);
    struct Case {
        const char* what;
        int font;  // -1: the default font, which is mono
        int x;
        int y;
    };
    const Case cases[] = {
        {"mono", -1, 13, 7},
        {"mono across the right and bottom edges", -1, 590, 465},
        {"smoothed", smooth, 21, 101},
        {"smoothed across the left and top edges", smooth, -17, -9},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> draws[3];
        for (auto& pixels : draws) {
            ClearBackBuffer();
            DrawImageAt(0, 0, background, 0);
            const std::string text = Cp932("体重：＋12ｷﾛ はい");
            if (c.font < 0) {
                DrawTextDefault(c.x, c.y, text.c_str(), MakeColor(250, 200, 40), 0);
            } else {
                DrawFormattedTextToHandle(c.x, c.y, MakeColor(250, 200, 40), c.font, "%s", text.c_str());
            }
            pixels = ReadBackBufferPixels();
        }
        EXPECT_GT(640 * 480 - sdltest::CountPixels(draws[0], 0x208070), 50) << c.what << ": the text shows";
        if (c.font < 0) {
            EXPECT_EQ(sdltest::CountPixels(draws[0], 0x208070) + sdltest::CountPixels(draws[0], 0xFAC828), 640 * 480)
                << c.what << ": a mono text puts its colour or leaves the picture as it was";
        }
        EXPECT_TRUE(draws[1] == draws[0]) << c.what << ": the second draw differs from the first";
        EXPECT_TRUE(draws[2] == draws[1]) << c.what << ": the third draw differs from the second";
    }
}

TEST_F(TextTest, RepeatedTextsHitTheCacheAndSettingsInForceCostNothing) {
    int font = CreateFontToHandle(Cp932(Meiryo).c_str(), 20, -1, FontTypeAntialiased, -1, -1, 0, -1);
    const std::string face = Cp932(Heavy);
    auto frame = [&](int weight) {
        ClearBackBuffer();
        SetDefaultFontFace(face.c_str(), -1);
        SetDefaultFontSize(30);
        DrawTextDefault(100, 100, Cp932("もう一度プレイしますか").c_str(), MakeColor(255, 255, 255), 0);
        SetDefaultFontSize(20);
        DrawTextDefault(100, 200, Cp932("はい").c_str(), MakeColor(255, 255, 255), 0);
        DrawFormattedTextToHandle(0, 0, MakeColor(255, 255, 255), font, Cp932("体重：＋%dｷﾛ").c_str(), weight);
        FlipBackBuffer();
    };
    frame(12);
    auto first = TextCache();
    EXPECT_EQ(first.misses, 3u);
    frame(12);
    frame(12);
    auto later = TextCache();
    EXPECT_EQ(later.misses, first.misses) << "the same texts rasterise nothing";
    EXPECT_EQ(later.hits, first.hits + 6);
    EXPECT_EQ(later.fontOpens, first.fontOpens) << "setting the face or size in force opens no font";
    frame(13);
    EXPECT_EQ(TextCache().misses, first.misses + 1) << "only the changed text is rasterised";
    frame(31);
    EXPECT_EQ(TextCache().misses, first.misses + 2);
    platform::sdl_testing::DropTextCache();
    frame(12);
    EXPECT_EQ(TextCache().misses, first.misses + 5) << "an emptied cache rasterises every text again";
}

TEST_F(TextTest, CacheIsBounded) {
    for (int i = 0; i < 1000; ++i) {
        DrawFormattedTextDefault(0, 0, MakeColor(255, 255, 255), "%d", i);
    }
    auto stats = TextCache();
    EXPECT_EQ(stats.misses, 1000u);
    EXPECT_LE(stats.entries, sdl::TextCacheCapacity);
    EXPECT_GT(stats.entries, 0u);
    // Texts are kept by colour too: a text in ever new colours.
    for (int i = 0; i < 5000; ++i) {
        DrawTextDefault(0, 0, "8", MakeColor(i & 0xFF, i >> 8, 7), 0);
    }
    EXPECT_LE(TextCache().entries, sdl::TextCacheCapacity);
    ClearBackBuffer();
    DrawTextDefault(0, 0, "8", MakeColor(255, 255, 255), 0);
    EXPECT_GT(LitPixels(ReadBackBufferPixels()), 10) << "a text drawn after its entry was dropped shows";
}

}  // namespace
}  // namespace sdltest
