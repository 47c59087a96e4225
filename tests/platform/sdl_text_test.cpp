// Text on the SDL backend: faces resolved to installed Japanese faces, every
// character of the game's texts provided, formatting, smoothing and the cache.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::sdl_testing::FaceForText;
using platform::sdl_testing::ReadBackBufferPixels;
using platform::sdl_testing::TextCache;
using sdltest::Cp932;

// The names are kept in UTF-8, which also keeps failure messages readable, and are converted with
// Cp932 at each call into the platform.
const std::string Meiryo = "メイリオ";
const std::string Heavy = "HGP創英ﾌﾟﾚｾﾞﾝｽEB";
const std::string Gothic = "ＭＳ ゴシック";

class TextTest : public sdltest::PlatformTest {};

// Any non-zero pixel counts, so the result measures text only on a back buffer that was cleared to
// black and holds no picture.
int LitPixels(const std::vector<std::uint32_t>& pixels) {
    int lit = 0;
    for (std::uint32_t pixel : pixels) {
        lit += pixel != 0 ? 1 : 0;
    }
    return lit;
}

// These are EXPECTs so that one run reports each missing glyph instead of stopping at the first.
void ExpectProvided(const std::string& face, int size, const std::string& text) {
    auto report = FaceForText(Cp932(face).c_str(), size, Cp932(text).c_str());
    EXPECT_TRUE(report.allProvided) << face << " lacks a glyph of " << text << " (face "
                                    << report.face.path << ")";
    EXPECT_FALSE(report.face.path.empty());
}

// Which files are found depends on the fonts installed, so a family or weight is checked only when
// the path shows that the known package was picked. What must hold on every machine is that all
// three names resolve and that the heavy face is another file than the clean one.
TEST_F(TextTest, KnownFacesResolveToInstalledJapaneseFamilies) {
    auto meiryo = platform::sdl_testing::ResolveFace(Cp932(Meiryo).c_str());
    auto heavy = platform::sdl_testing::ResolveFace(Cp932(Heavy).c_str());
    auto gothic = platform::sdl_testing::ResolveFace(Cp932(Gothic).c_str());
    EXPECT_FALSE(meiryo.path.empty());
    EXPECT_FALSE(heavy.path.empty());
    EXPECT_FALSE(gothic.path.empty());
    // With the packages of tools/packages-play.txt installed, the chosen families.
    if (meiryo.path.find("NotoSansCJK") != std::string::npos) {
        EXPECT_EQ(meiryo.family, "Noto Sans CJK JP");
        EXPECT_NE(meiryo.path.find("Regular"), std::string::npos) << meiryo.path;
    }
    if (heavy.path.find("mplus") != std::string::npos) {
        EXPECT_NE(heavy.path.find("Mplus1-Black"), std::string::npos) << heavy.path;
    }
    if (gothic.path.find("VL-") != std::string::npos || gothic.path.find("japanese-gothic") != std::string::npos) {
        EXPECT_EQ(gothic.family, "VL Gothic");
    }
    EXPECT_NE(meiryo.path, heavy.path) << "the heavy face differs from the clean sans";
}

// Every text of the game's sources, one a line, as tools/fonts/game_texts.py
// wrote them at build time (a newline inside a text written as \\n): the
// list the shipped font subsets are made from, so the two cannot drift.
std::vector<std::string> GameTexts() {
    std::ifstream file(NIKU_GAME_TEXTS);
    std::vector<std::string> texts;
    for (std::string line; std::getline(file, line);) {
        // The search is for a backslash followed by the letter n, two characters, hence the at +
        // 2. A line reading A\nB becomes the texts A and B, and a line without the mark is kept
        // whole.
        for (std::size_t at = line.find("\\n"); at != std::string::npos; at = line.find("\\n")) {
            texts.push_back(line.substr(0, at));
            line.erase(0, at + 2);
        }
        texts.push_back(line);
    }
    return texts;
}

TEST_F(TextTest, EveryCharacterOfTheGamesTextsIsProvided) {
    std::vector<std::string> texts = GameTexts();
    // A file that cannot be opened yields an empty list, and the loops below would then pass
    // without checking anything.
    ASSERT_GT(texts.size(), 20u) << "the game's texts were not read from " << NIKU_GAME_TEXTS;
    // What the formats put in: figures, signs and spaces.
    texts.push_back("0123456789 +-");
    // Each text in each of the game's faces, at the sizes it draws them: the
    // face, a look-alike it has, or a face that has the whole text draws it.
    for (const std::string& text : texts) {
        // Three faces at five sizes make fifteen checks for each text.
        for (const std::string& face : {Heavy, Meiryo, Gothic}) {
            for (int size : {16, 20, 30, 40, 50}) {
                ExpectProvided(face, size, text);
            }
        }
    }
}

TEST_F(TextTest, FullwidthTildeIsDrawnAsWaveDashWhereTheFaceHasOnlyThat) {
    // The report's utf8Text is the text as it will be drawn, after any replacement. Both tildes
    // have to come out the same way, and the letters and wide spaces between them unchanged.
    auto report = FaceForText(Cp932(Heavy).c_str(), 50, Cp932("～　R E A D Y　～").c_str());
    ASSERT_TRUE(report.allProvided);
    // CP932 0x8160 decodes to U+FF5E; either the face has it or it draws U+301C.
    EXPECT_TRUE(report.utf8Text == "～　R E A D Y　～" || report.utf8Text == "〜　R E A D Y　〜")
        << report.utf8Text;
}

TEST_F(TextTest, FormattedFourDigitSevenDrawsLikeThreeSpacesAndSeven) {
    int font = CreateFontToHandle(Cp932(Meiryo).c_str(), 40, -1, FontTypeAntialiased, -1, -1, 0, -1);
    ASSERT_GE(font, 0);
    ClearBackBuffer();
    ASSERT_EQ(DrawFormattedTextToHandle(10, 10, MakeColor(255, 255, 255), font, "%4d", 7), 0);
    auto formatted = ReadBackBufferPixels();
    ClearBackBuffer();
    ASSERT_EQ(DrawFormattedTextToHandle(10, 10, MakeColor(255, 255, 255), font, "%s", "   7"), 0);
    auto plain = ReadBackBufferPixels();
    // Two blank pictures would also be equal, so the comparison counts only once something is
    // known to be lit.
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
        // The text starts at column 10, so this looks a few columns past the start, where an
        // unpadded 7 could begin, without needing the exact width of a space.
        for (int x = 0; x < 14; ++x) {
            EXPECT_EQ(sdltest::PixelAt(defaultFormatted, x, y), 0u);
        }
    }
}

TEST_F(TextTest, AFaceNobodyHasStillDrawsJapaneseText) {
    const std::string unknown = Cp932("存在しない書体");
    int font = CreateFontToHandle(unknown.c_str(), 32, -1, FontTypeAntialiased, -1, -1, 0, -1);
    ASSERT_GE(font, 0);
    ClearBackBuffer();
    ASSERT_EQ(DrawFormattedTextToHandle(0, 0, MakeColor(255, 255, 255), font, "%s",
                                        Cp932("体重：日本語").c_str()), 0);
    EXPECT_GT(LitPixels(ReadBackBufferPixels()), 200);
    // Lit pixels alone do not prove the text is readable, since placeholder boxes for missing
    // glyphs would be counted too. The report confirms that the fallback has the real characters.
    auto report = FaceForText(unknown.c_str(), 32, Cp932("体重：日本語").c_str());
    EXPECT_TRUE(report.allProvided) << report.face.path;

    // The default font is set through its own call, so the fallback is tried on that route as well
    // as through a font handle.
    SetDefaultFontFace(unknown.c_str(), -1);
    ClearBackBuffer();
    ASSERT_EQ(DrawTextDefault(0, 0, Cp932("はい").c_str(), MakeColor(255, 255, 255), 0), 0);
    EXPECT_GT(LitPixels(ReadBackBufferPixels()), 30);
}

TEST_F(TextTest, TextPositionIsTheTopLeftCorner) {
    ClearBackBuffer();
    SetDefaultFontFace(Cp932(Heavy).c_str(), -1);
    SetDefaultFontSize(50);
    ASSERT_EQ(DrawTextDefault(300, 200, Cp932("スタート").c_str(), MakeColor(255, 255, 255), 0), 0);
    auto pixels = ReadBackBufferPixels();
    // The box starts inside out, so the first lit pixel sets all four sides. If nothing is drawn,
    // minX stays 640 and the check against 312 fails.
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
    // A glyph rarely fills its cell to the edge, so the ink may begin up to 11 columns right of
    // the position and 19 rows below it, but never before it. The lower limit of 275 allows one
    // and a half times the font size.
    EXPECT_GE(minX, 300);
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
    // The set must hold both values: a grey edge would add a third, and a draw that left nothing
    // would leave only black. It covers the default face and the heavy face at size 30 together,
    // as both were drawn on the same buffer.
    EXPECT_EQ(monoValues, (std::set<std::uint32_t>{0u, 0xFFFFFFu}));

    int font = CreateFontToHandle(Cp932(Meiryo).c_str(), 30, -1, FontTypeAntialiased, -1, -1, 0, -1);
    ClearBackBuffer();
    DrawFormattedTextToHandle(0, 0, MakeColor(255, 255, 255), font, "%s", Cp932("体重：＋12ｷﾛ").c_str());
    auto smooth = ReadBackBufferPixels();
    std::set<std::uint32_t> smoothValues(smooth.begin(), smooth.end());
    // Mono text gives exactly two values, so more than four can come only from partly covered edge
    // pixels.
    EXPECT_GT(smoothValues.size(), 4u) << "anti-aliased edges have shades of grey";
}

TEST_F(TextTest, TextColourIsTheColourGiven) {
    ClearBackBuffer();
    DrawTextDefault(0, 0, Cp932("体重").c_str(), MakeColor(255, 0, 0), 0);
    auto pixels = ReadBackBufferPixels();
    EXPECT_GT(sdltest::CountPixels(pixels, 0xFF0000), 20);
    // Red and black together must account for all 307200 pixels, so no shade between them and no
    // other colour may appear.
    EXPECT_EQ(sdltest::CountPixels(pixels, 0xFF0000) + sdltest::CountPixels(pixels, 0), 640 * 480);
}

// The largest difference of one colour channel between two pictures.
int LargestChannelDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int largest = 0;
    // Only the length both pictures share is compared, and the top byte is ignored. For 0x208070
    // against 0x228070 the result is 2, from the red channel at shift 16.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift = 0; shift <= 16; shift += 8) {
            const int one = static_cast<int>(a[i] >> shift & 0xFF);
            const int other = static_cast<int>(b[i] >> shift & 0xFF);
            largest = std::max(largest, std::abs(one - other));
        }
    }
    return largest;
}

// A text drawn again is blended from its sprite, the first time by SDL: the
// two must leave the same pixels over a coloured picture and across the
// clip's edges; mono exactly, smoothed edges within two steps of a channel
// (SDL's plain blend and the run-length blend the sprites follow round
// differently).
TEST_F(TextTest, ATextDrawnAgainLooksAsItDidTheFirstTime) {
    // The picture's three channels all differ and none is 0, so an error in blending shows in a
    // way it might not over black.
    sdltest::WriteSolidPng("teal.png", 640, 480, 0xFF208070, false);
    const int background = LoadImageFile("teal.png", 0);
    ASSERT_GT(background, 0);
    const int smooth = CreateFontToHandle(Cp932(Meiryo).c_str(), 30, -1, FontTypeAntialiased, -1, -1, 0, -1);
    struct Case {
        const char* what;
        int font;  // -1: the default font, which is mono
        int x;
        int y;
        int tolerance;  // largest channel difference allowed
    };
    const Case cases[] = {
        {"mono", -1, 13, 7, 0},
        {"mono across the right and bottom edges", -1, 590, 465, 0},
        {"smoothed", smooth, 21, 101, 2},
        {"smoothed across the left and top edges", smooth, -17, -9, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> draws[3];
        // Each pass rebuilds the whole scene, so no draw lands on top of the one before and the
        // three results can be compared directly.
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
        // Pixels that no longer have the picture's colour are the text. The limit is low because
        // at (590, 465) only 50 columns and 15 rows remain on the screen.
        EXPECT_GT(640 * 480 - sdltest::CountPixels(draws[0], 0x208070), 50) << c.what << ": the text shows";
        if (c.font < 0) {
            // 0xFAC828 is the text colour 250, 200, 40. The two counts must fill the screen, which
            // rules out blended pixels.
            EXPECT_EQ(sdltest::CountPixels(draws[0], 0x208070) + sdltest::CountPixels(draws[0], 0xFAC828), 640 * 480)
                << c.what << ": a mono text puts its colour or leaves the picture as it was";
        }
        EXPECT_LE(LargestChannelDifference(draws[1], draws[0]), c.tolerance) << c.what << ": the second draw";
        // The tolerance applies only between the first two draws; repeats have to be identical to
        // the bit.
        EXPECT_TRUE(draws[2] == draws[1]) << c.what << ": the third draw differs from the second";
    }
}

TEST_F(TextTest, RepeatedTextsHitTheCacheAndSettingsInForceCostNothing) {
    int font = CreateFontToHandle(Cp932(Meiryo).c_str(), 20, -1, FontTypeAntialiased, -1, -1, 0, -1);
    const std::string face = Cp932(Heavy);
    // One frame draws three texts: two in the default font at sizes 30 and 20, and one through the
    // handle, which is the only one that depends on weight. The flip at the end makes the later
    // frames show that cached texts outlive a flip.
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
    // The exact figure relies on an empty cache at the start, so no text may be drawn before the
    // first frame.
    EXPECT_EQ(first.misses, 3u);
    frame(12);
    frame(12);
    auto later = TextCache();
    EXPECT_EQ(later.misses, first.misses) << "the same texts rasterise nothing";
    // Two more frames of three texts each make the six hits.
    EXPECT_EQ(later.hits, first.hits + 6);
    // Each frame switches the size from 30 to 20 and the next one back again, so returning to a
    // size used before must not open a font either.
    EXPECT_EQ(later.fontOpens, first.fontOpens) << "setting the face or size in force opens no font";
    frame(13);
    EXPECT_EQ(TextCache().misses, first.misses + 1) << "only the changed text is rasterised";
}

TEST_F(TextTest, CacheIsBounded) {
    // Each number is a new text, so none of the thousand draws can be served from the cache, and
    // with at most 256 entries left at least 744 texts are no longer held.
    for (int i = 0; i < 1000; ++i) {
        DrawFormattedTextDefault(0, 0, MakeColor(255, 255, 255), "%d", i);
    }
    auto stats = TextCache();
    EXPECT_EQ(stats.misses, 1000u);
    EXPECT_LE(stats.entries, 256u);
    // A cache that kept nothing would meet the upper limit too, so some entries must remain.
    EXPECT_GT(stats.entries, 0u);
}

}  // namespace
