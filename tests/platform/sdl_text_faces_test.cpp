// Text on the SDL backend, the choice of face: the game's faces resolved to
// installed Japanese faces, every character of the game's texts provided,
// look-alikes drawn where a face lacks a character, and a face nobody has.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_text_support.h"

#include <fstream>
#include <string>
#include <vector>

namespace sdltest {
namespace {

using platform::sdl_testing::FaceForText;
using platform::sdl_testing::ReadBackBufferPixels;

void ExpectProvided(const std::string& face, int size, const std::string& text) {
    auto report = FaceForText(Cp932(face).c_str(), size, Cp932(text).c_str());
    EXPECT_TRUE(report.allProvided) << face << " lacks a glyph of " << text << " (face "
                                    << report.face.path << ")";
    EXPECT_FALSE(report.face.path.empty());
}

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
    ASSERT_GT(texts.size(), 20u) << "the game's texts were not read from " << NIKU_GAME_TEXTS;
    // What the formats put in: figures, signs and spaces.
    texts.push_back("0123456789 +-");
    // Each text in each of the game's faces, at the sizes it draws them: the
    // face, a look-alike it has, or a face that has the whole text draws it.
    for (const std::string& text : texts) {
        for (const std::string& face : {Heavy, Meiryo, Gothic}) {
            for (int size : {16, 20, 30, 40, 50}) {
                ExpectProvided(face, size, text);
            }
        }
    }
}

TEST_F(TextTest, FullwidthTildeIsDrawnAsWaveDashWhereTheFaceHasOnlyThat) {
    auto report = FaceForText(Cp932(Heavy).c_str(), 50, Cp932("～　R E A D Y　～").c_str());
    ASSERT_TRUE(report.allProvided);
    // CP932 0x8160 decodes to U+FF5E; either the face has it or it draws U+301C.
    EXPECT_TRUE(report.utf8Text == "～　R E A D Y　～" || report.utf8Text == "〜　R E A D Y　〜")
        << report.utf8Text;
}

TEST_F(TextTest, AFaceNobodyHasStillDrawsJapaneseText) {
    const std::string unknown = Cp932("存在しない書体");
    int font = CreateFontToHandle(unknown.c_str(), 32, -1, FontTypeAntialiased, -1, -1, 0, -1);
    ASSERT_GE(font, 0);
    ClearBackBuffer();
    ASSERT_EQ(DrawFormattedTextToHandle(0, 0, MakeColor(255, 255, 255), font, "%s",
                                        Cp932("体重：日本語").c_str()), 0);
    EXPECT_GT(LitPixels(ReadBackBufferPixels()), 200);
    auto report = FaceForText(unknown.c_str(), 32, Cp932("体重：日本語").c_str());
    EXPECT_TRUE(report.allProvided) << report.face.path;

    SetDefaultFontFace(unknown.c_str(), -1);
    ClearBackBuffer();
    ASSERT_EQ(DrawTextDefault(0, 0, Cp932("はい").c_str(), MakeColor(255, 255, 255), 0), 0);
    EXPECT_GT(LitPixels(ReadBackBufferPixels()), 30);
}

}  // namespace
}  // namespace sdltest
