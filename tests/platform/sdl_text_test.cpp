// Text on the SDL backend: faces resolved to installed Japanese faces, every
// character of the game's texts provided, formatting, smoothing and the cache.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_test_support.h"
#include "platform/sdl/draw/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::sdl_testing::FaceForText;
using platform::sdl_testing::ReadBackBufferPixels;
using platform::sdl_testing::TextCache;
using platform::sdl_testing::TextFaceReport;
using sdltest::Cp932;

// The names are kept in UTF-8 and pass through Cp932 before they reach the platform calls. Their
// half-width and full-width characters are part of the name, so they must not be normalised.
const std::string Meiryo = "メイリオ";
const std::string Heavy = "HGP創英ﾌﾟﾚｾﾞﾝｽEB";
const std::string Gothic = "ＭＳ ゴシック";

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class TextTest : public sdltest::PlatformTest {};

// Counts whatever is not black, so it only measures text drawn over a cleared buffer. Over a
// picture the tests count the pixels that differ from the background colour.
int LitPixels(const std::vector<std::uint32_t>& pixels) {
    int lit = 0;
    for (std::uint32_t pixel : pixels) {
        lit += pixel != 0 ? 1 : 0;
    }
    return lit;
}

// Converts face and text for the query but prints them in UTF-8. Both checks are non-fatal, so one
// bad combination does not stop the loops that call this for the others.
void ExpectProvided(const std::string& face, int size, const std::string& text) {
    auto report = FaceForText(Cp932(face).c_str(), size, Cp932(text).c_str());
    EXPECT_TRUE(report.allProvided) << face << " lacks a glyph of " << text << " (face "
                                    << report.face.path << ")";
    EXPECT_FALSE(report.face.path.empty());
}

// Which fonts are installed varies, so a family or file name is checked only when the path shows
// that the expected package supplied the face. On other machines only the non-empty paths and the
// final inequality are required.
TEST_F(TextTest, KnownFacesResolveToInstalledJapaneseFamilies) {
    auto meiryo = platform::sdl_testing::ResolveFace(Cp932(Meiryo).c_str());
    auto heavy = platform::sdl_testing::ResolveFace(Cp932(Heavy).c_str());
    auto gothic = platform::sdl_testing::ResolveFace(Cp932(Gothic).c_str());
    EXPECT_FALSE(meiryo.path.empty());
    EXPECT_FALSE(heavy.path.empty());
    EXPECT_FALSE(gothic.path.empty());
    // With the packages of tools/packages-play.txt installed, the chosen families.
    if (meiryo.path.find("NotoSansCJK") != std::string::npos) {
        // Noto Sans CJK is also shipped as a collection holding several regional faces in one
        // file. The path alone would not tell them apart, so the family pins the Japanese one.
        EXPECT_EQ(meiryo.family, "Noto Sans CJK JP");
        EXPECT_NE(meiryo.path.find("Regular"), std::string::npos) << meiryo.path;
    }
    if (heavy.path.find("mplus") != std::string::npos) {
        EXPECT_NE(heavy.path.find("Mplus1-Black"), std::string::npos) << heavy.path;
    }
    // Two path patterns are accepted for the same family, since the file may be found under either
    // name.
    if (gothic.path.find("VL-") != std::string::npos || gothic.path.find("japanese-gothic") != std::string::npos) {
        EXPECT_EQ(gothic.family, "VL Gothic");
    }
    EXPECT_NE(meiryo.path, heavy.path) << "the heavy face differs from the clean sans";
}

// Every text of the game's sources, one a line, as tools/fonts/game_texts.py
// wrote them at build time (a newline inside a text written as \\n): the
// list the shipped font subsets are made from, so the two cannot drift.
std::vector<std::string> GameTexts() {
    // If the file can't be opened the first getline fails and the list comes back empty; the size
    // check in the calling test catches that.
    std::ifstream file(NIKU_GAME_TEXTS);
    std::vector<std::string> texts;
    for (std::string line; std::getline(file, line);) {
        // Looks for the two characters backslash and n, not for a real newline. A line holding
        // ab\ncd is found at 2: ab is stored, four characters are erased, and cd is left for the
        // push after the loop.
        for (std::size_t at = line.find("\\n"); at != std::string::npos; at = line.find("\\n")) {
            texts.push_back(line.substr(0, at));
            // Removes the piece together with its two-character mark. The line gets shorter each
            // time, so searching again from the start finds the next mark and the loop ends.
            line.erase(0, at + 2);
        }
        // Stores what follows the last mark, or the whole line if it had none. This can be an
        // empty string, for example when a text ends in a newline.
        texts.push_back(line);
    }
    return texts;
}

TEST_F(TextTest, EveryCharacterOfTheGamesTextsIsProvided) {
    std::vector<std::string> texts = GameTexts();
    // Fatal, because with an empty list the loops below would check little more than the figures
    // and still pass.
    ASSERT_GT(texts.size(), 20u) << "the game's texts were not read from " << NIKU_GAME_TEXTS;
    // What the formats put in: figures, signs and spaces.
    texts.push_back("0123456789 +-");
    // Each text in each of the game's faces, at the sizes it draws them: the
    // face, a look-alike it has, or a face that has the whole text draws it.
    for (const std::string& text : texts) {
        // Three faces at five sizes make 15 queries for each text. The braced list copies the
        // three strings and lives until the loop ends, so the reference stays valid.
        for (const std::string& face : {Heavy, Meiryo, Gothic}) {
            for (int size : {16, 20, 30, 40, 50}) {
                ExpectProvided(face, size, text);
            }
        }
    }
}

TEST_F(TextTest, FullwidthTildeIsDrawnAsWaveDashWhereTheFaceHasOnlyThat) {
    auto report = FaceForText(Cp932(Heavy).c_str(), 50, Cp932("～　R E A D Y　～").c_str());
    // Fatal, since the spelling reported below says nothing useful if some character has no glyph.
    ASSERT_TRUE(report.allProvided);
    // CP932 0x8160 decodes to U+FF5E; either the face has it or it draws U+301C.
    EXPECT_TRUE(report.utf8Text == "～　R E A D Y　～" || report.utf8Text == "〜　R E A D Y　〜")
        << report.utf8Text;
}

// Padding 7 with %4d gives three spaces and the figure, so the formatted call and the literal
// string must fill the buffer alike. This is checked for a smoothed font handle and then for the
// default font.
TEST_F(TextTest, FormattedFourDigitSevenDrawsLikeThreeSpacesAndSeven) {
    int font = CreateFontToHandle(Cp932(Meiryo).c_str(), 40, -1, FontTypeAntialiased, -1, -1, 0, -1);
    ASSERT_GE(font, 0);
    ClearBackBuffer();
    ASSERT_EQ(DrawFormattedTextToHandle(10, 10, MakeColor(255, 255, 255), font, "%4d", 7), 0);
    auto formatted = ReadBackBufferPixels();
    // Without this clear the second text would be blended over the first and its smoothed edges
    // would come out brighter.
    ClearBackBuffer();
    ASSERT_EQ(DrawFormattedTextToHandle(10, 10, MakeColor(255, 255, 255), font, "%s", "   7"), 0);
    auto plain = ReadBackBufferPixels();
    // Guards the comparison against passing on two blank frames.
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
        // Column 14 is only four columns into the padding, so the check holds without knowing how
        // wide a space is, yet a 7 drawn at the starting column would be caught.
        for (int x = 0; x < 14; ++x) {
            EXPECT_EQ(sdltest::PixelAt(defaultFormatted, x, y), 0u);
        }
    }
}

// An unknown face name must not make a call fail or leave the text blank. The fallback is tested
// through a font handle, through the face report and through the default font.
TEST_F(TextTest, AFaceNobodyHasStillDrawsJapaneseText) {
    const std::string unknown = Cp932("存在しない書体");
    int font = CreateFontToHandle(unknown.c_str(), 32, -1, FontTypeAntialiased, -1, -1, 0, -1);
    ASSERT_GE(font, 0);
    ClearBackBuffer();
    ASSERT_EQ(DrawFormattedTextToHandle(0, 0, MakeColor(255, 255, 255), font, "%s",
                                        Cp932("体重：日本語").c_str()), 0);
    // Six characters at size 32 light far more than 200 pixels when real glyphs are drawn, so a
    // few stray marks would not pass.
    EXPECT_GT(LitPixels(ReadBackBufferPixels()), 200);
    auto report = FaceForText(unknown.c_str(), 32, Cp932("体重：日本語").c_str());
    EXPECT_TRUE(report.allProvided) << report.face.path;

    SetDefaultFontFace(unknown.c_str(), -1);
    ClearBackBuffer();
    ASSERT_EQ(DrawTextDefault(0, 0, Cp932("はい").c_str(), MakeColor(255, 255, 255), 0), 0);
    // The limit is lower than above because only two characters are drawn, at whatever size the
    // default font has; no size is set in this test.
    EXPECT_GT(LitPixels(ReadBackBufferPixels()), 30);
}

TEST_F(TextTest, TextPositionIsTheTopLeftCorner) {
    ClearBackBuffer();
    SetDefaultFontFace(Cp932(Heavy).c_str(), -1);
    SetDefaultFontSize(50);
    ASSERT_EQ(DrawTextDefault(300, 200, Cp932("スタート").c_str(), MakeColor(255, 255, 255), 0), 0);
    auto pixels = ReadBackBufferPixels();
    // Minimums start past the far edges and maximums before the near ones, so any lit pixel
    // replaces them. If nothing is lit, minX remains 640 and fails the upper limit of 312.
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
    EXPECT_LT(minX, 312);
    EXPECT_GE(minY, 200);
    EXPECT_LT(minY, 220);
    // Allows one and a half times the font size for the height of the line: no pixel may be lit
    // from row 275 down.
    EXPECT_LT(maxY, 200 + 75);
    // Four characters of 50 pixels would nominally span 200 columns; asking for more than 120
    // leaves room for narrow glyphs and their side spacing.
    EXPECT_GT(maxX, 300 + 120) << "four characters of about 50 pixels";
}

TEST_F(TextTest, DefaultFontIsNotSmoothedAndFontTypeTwoIs) {
    // Both mono texts go into one frame, 100 rows apart, so one look at the buffer covers the font
    // as found and the font after a new face and size.
    ClearBackBuffer();
    ASSERT_EQ(DrawTextDefault(0, 0, Cp932("体重スタート").c_str(), MakeColor(255, 255, 255), 0), 0);
    SetDefaultFontFace(Cp932(Heavy).c_str(), -1);
    SetDefaultFontSize(30);
    ASSERT_EQ(DrawTextDefault(0, 100, Cp932("もう一度プレイしますか").c_str(), MakeColor(255, 255, 255), 0), 0);
    auto mono = ReadBackBufferPixels();
    std::set<std::uint32_t> monoValues(mono.begin(), mono.end());
    // The set must hold exactly these two values: a grey would add a third, and a blank frame
    // would lack the white.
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
    // No third colour can exist if red and black add up to the full 307200 pixels. The count of
    // red before it is needed because a blank frame adds up as well.
    EXPECT_EQ(sdltest::CountPixels(pixels, 0xFF0000) + sdltest::CountPixels(pixels, 0), 640 * 480);
}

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
    // The smoothed and mono cases each come once fully inside the screen and once cut by two
    // edges, so a cached text is also compared where only part of it may be drawn.
    const Case cases[] = {
        {"mono", -1, 13, 7},
        {"mono across the right and bottom edges", -1, 590, 465},
        {"smoothed", smooth, 21, 101},
        {"smoothed across the left and top edges", smooth, -17, -9},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> draws[3];
        // Each round rebuilds the whole picture. Without that, smoothed edges would blend onto the
        // previous round's text and the three results could not be equal.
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
            // 0xFAC828 is the text colour 250, 200, 40. Checking the first draw is enough, because
            // the next two checks require the other draws to equal it.
            EXPECT_EQ(sdltest::CountPixels(draws[0], 0x208070) + sdltest::CountPixels(draws[0], 0xFAC828), 640 * 480)
                << c.what << ": a mono text puts its colour or leaves the picture as it was";
        }
        // Comparing inside EXPECT_TRUE reports the message alone and not the contents of two large
        // vectors.
        EXPECT_TRUE(draws[1] == draws[0]) << c.what << ": the second draw differs from the first";
        EXPECT_TRUE(draws[2] == draws[1]) << c.what << ": the third draw differs from the second";
    }
}

// What SDL2_ttf makes of a whole text (UTF-8) in a face, over a one-colour
// picture: each channel moved from the picture's towards the text's by
// alpha / 256, rounded down (opaque pixels the text's own colour), pixels
// 0x00RRGGBB.
std::vector<std::uint32_t> RasterisedWhole(const TextFaceReport& face, int size, bool smooth,
                                           const std::string& utf8, SDL_Color colour, int x, int y,
                                           std::uint32_t background) {
    // An empty result means that the font, the rendering or the conversion failed; otherwise there
    // are 640 * 480 pixels.
    std::vector<std::uint32_t> pixels;
    TTF_Font* font = TTF_OpenFontIndex(face.face.path.c_str(), size, face.face.index);
    if (font == nullptr) {
        return pixels;
    }
    // Set before rendering because it affects the glyph shapes. An exact match depends on using
    // the hinting that belongs to each mode.
    TTF_SetFontHinting(font, smooth ? TTF_HINTING_NORMAL : TTF_HINTING_MONO);
    SDL_Surface* text = smooth ? TTF_RenderUTF8_Blended(font, utf8.c_str(), colour)
                               : TTF_RenderUTF8_Solid(font, utf8.c_str(), colour);
    // The two renderers return different pixel formats, a palette for solid text and 32-bit for
    // blended. After the conversion both can be read as alpha in the top byte and colour below.
    SDL_Surface* argb = text == nullptr ? nullptr : SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb != nullptr) {
        pixels.assign(640 * 480, background);
        for (int row = 0; row < argb->h; ++row) {
            // Rows are stepped in bytes by the pitch, since a surface may pad its rows beyond the
            // visible width.
            const auto* line = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(argb->pixels) +
                                                                      row * argb->pitch);
            for (int column = 0; column < argb->w; ++column) {
                const int px = x + column;
                const int py = y + row;
                const std::uint32_t s = line[column];
                const std::uint32_t a = s >> 24;
                // Text may hang over any edge, so pixels outside are dropped before the index is
                // computed from unsigned values. Alpha 0 leaves the picture as it was.
                if (px < 0 || py < 0 || px >= 640 || py >= 480 || a == 0) {
                    continue;
                }
                std::uint32_t& d = pixels[static_cast<size_t>(py) * 640 + static_cast<size_t>(px)];
                std::uint32_t mixed = 0;
                for (int shift : {16, 8, 0}) {
                    const std::uint32_t from = (d >> shift) & 0xFF;
                    const std::uint32_t to = (s >> shift) & 0xFF;
                    // With alpha 1, red going from 32 to 250 gives (32 * 255 + 250) >> 8 = 32: the
                    // fraction of 32.85 is cut off. Alpha 255 would end one short, at 249, so
                    // opaque pixels take the text's value directly.
                    mixed |= (a == 0xFF ? to : (from * (256 - a) + to * a) >> 8) << shift;
                }
                d = mixed;
            }
        }
    }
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
        // Points at one of the file's face names, which outlive the table.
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
    const SDL_Color colour{250, 60, 20, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.face + " " + std::to_string(c.size) + " \"" + c.text + "\"");
        const std::string text = Cp932(c.text);
        ClearBackBuffer();
        DrawImageAt(0, 0, background, 0);
        // Smoothed cases draw through a handle made for the case, mono cases by setting the
        // default font's face and size. Both pass the same position and colour, so one reference
        // routine serves them.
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
        // The reference is rendered from the face and the spelling that the platform reports for
        // this text. For a replaced character, such as a wave dash, it therefore draws the
        // replacement too.
        const TextFaceReport face = FaceForText(Cp932(*c.face).c_str(), c.size, text.c_str());
        const std::vector<std::uint32_t> whole =
            RasterisedWhole(face, c.size, c.smooth, face.utf8Text, colour, c.x, c.y, 0x208070);
        // An empty reference has to stop the test here, before its pixels are read below.
        ASSERT_EQ(whole.size(), drawn.size());
        EXPECT_GT(640 * 480 - sdltest::CountPixels(whole, 0x208070), 20) << "the text shows";
        int differing = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                // The increment runs only when the pixels differ, so every difference is counted
                // but no more than three are printed.
                if (sdltest::PixelAt(drawn, x, y) != sdltest::PixelAt(whole, x, y) && ++differing <= 3) {
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << sdltest::PixelAt(drawn, x, y)
                                  << " drawn, " << sdltest::PixelAt(whole, x, y) << " rasterised whole";
                }
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(TextTest, RepeatedTextsHitTheCacheAndSettingsInForceCostNothing) {
    int font = CreateFontToHandle(Cp932(Meiryo).c_str(), 20, -1, FontTypeAntialiased, -1, -1, 0, -1);
    const std::string face = Cp932(Heavy);
    // One frame draws three texts: two in the default font at sizes 30 and 20, and one through the
    // handle whose wording depends on weight. The size changes twice per frame, so later frames
    // also show that going back to an earlier size opens no font.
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
    // One miss for each of the three texts; this expects the counter to start at zero. The later
    // checks are relative to this snapshot.
    EXPECT_EQ(first.misses, 3u);
    frame(12);
    frame(12);
    auto later = TextCache();
    EXPECT_EQ(later.misses, first.misses) << "the same texts rasterise nothing";
    // Two more frames of three texts give six hits.
    EXPECT_EQ(later.hits, first.hits + 6);
    EXPECT_EQ(later.fontOpens, first.fontOpens) << "setting the face or size in force opens no font";
    frame(13);
    // The format string is unchanged but the finished text is not, so only that text misses.
    // Lookup goes by the text after formatting.
    EXPECT_EQ(TextCache().misses, first.misses + 1) << "only the changed text is rasterised";
    frame(31);
    // 31 has the same figures as 13 in another order and still misses, so whole texts are kept,
    // not single characters.
    EXPECT_EQ(TextCache().misses, first.misses + 2);
    platform::sdl_testing::DropTextCache();
    frame(12);
    // The two earlier misses plus three for the refilled frame make five, which also shows that
    // dropping the cache does not reset the counters.
    EXPECT_EQ(TextCache().misses, first.misses + 5) << "an emptied cache rasterises every text again";
}

TEST_F(TextTest, CacheIsBounded) {
    for (int i = 0; i < 1000; ++i) {
        DrawFormattedTextDefault(0, 0, MakeColor(255, 255, 255), "%d", i);
    }
    auto stats = TextCache();
    // The numbers 0 to 999 are all different strings, so no draw can be served from the cache.
    EXPECT_EQ(stats.misses, 1000u);
    EXPECT_LE(stats.entries, sdl::TextCacheCapacity);
    // A cache that kept nothing would satisfy the upper bound too, so something must remain.
    EXPECT_GT(stats.entries, 0u);
    // Texts are kept by colour too: a text in ever new colours.
    for (int i = 0; i < 5000; ++i) {
        // Red takes the low eight bits of i and green the rest, so each i gives its own colour:
        // 300 becomes red 44, green 1. Green reaches 19 at most.
        DrawTextDefault(0, 0, "8", MakeColor(i & 0xFF, i >> 8, 7), 0);
    }
    EXPECT_LE(TextCache().entries, sdl::TextCacheCapacity);
    // Thousands of texts were drawn on this spot, so the buffer must be cleared for the count to
    // measure the last one alone.
    ClearBackBuffer();
    // The same text, font and colour as the draw for i = 8 in the first loop, now after 5000 other
    // entries.
    DrawTextDefault(0, 0, "8", MakeColor(255, 255, 255), 0);
    EXPECT_GT(LitPixels(ReadBackBufferPixels()), 10) << "a text drawn after its entry was dropped shows";
}

}  // namespace
