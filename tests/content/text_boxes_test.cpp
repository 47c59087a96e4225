// Every text (and cursor) the title and result screens draw at a fixed place
// sits inside the box the built picture draws for it, with room to spare:
// the real backend draws the picture, then the mark in the face the game
// resolves; the pixels that changed are the mark's ink. From the ink's
// bounding box the picture is searched outwards, along every row and column
// the ink spans, for the box's border (its red edge or its gold inner line):
// at least kMargin clear pixels must lie between ink and border on all four
// sides, and no border pixel inside the ink's box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/content/game_run.h"
#include "tests/platform/sdl_test_support.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kMargin = 8;

const char* const kHeavy = "HGP創英ﾌﾟﾚｾﾞﾝｽEB";  // the screens' default face
const char* const kMeiryo = "メイリオ";          // the result figures' face

// The colours of the boxes' borders: the red edge and the gold inner line.
const std::uint32_t kBorderColours[] = {0xB5121B, 0xE0A83A};

enum class Kind { Text, Figure, Picture };

// Something a screen draws at a fixed place.
struct Mark {
    Kind kind;
    const char* what;  // the text (UTF-8), the figure's format, or the picture's file
    const char* face;  // the face (texts and figures)
    int size;          // the size in pixels (texts and figures)
    int x;             // where the game draws it
    int y;
};

struct BoxCase {
    const char* name;     // for the test's name
    const char* picture;  // the built picture (in 素材)
    std::vector<Mark> marks;
};

// The result screens' marks: the question, the answers, the cursor at both
// answers, the best weight; the weight of the game where there is no record.
std::vector<Mark> ResultMarks(bool record) {
    std::vector<Mark> marks = {
        {Kind::Text, "もう一度プレイしますか", kHeavy, 30, 300, 300},
        {Kind::Text, "はい", kHeavy, 20, 420, 350},
        {Kind::Text, "いいえ", kHeavy, 20, 415, 420},
        {Kind::Picture, "cursor.png", nullptr, 0, 295, 333},
        {Kind::Picture, "cursor.png", nullptr, 0, 295, 403},
        {Kind::Figure, "%4d", kMeiryo, 50, 210, 30},
    };
    if (!record) {
        marks.push_back({Kind::Figure, "%4d", kMeiryo, 40, 210, 120});
    }
    return marks;
}

const BoxCase kCases[] = {
    {"record", "HiScore_back.png", ResultMarks(true)},
    {"no_record", "NoHiScore_back.png", ResultMarks(false)},
    {"title",
     "title_back.png",
     {{Kind::Text, "スタート", kHeavy, 30, 250, 260},
      {Kind::Text, "アイテム説明", kHeavy, 30, 250, 300},
      {Kind::Text, "ストーリー", kHeavy, 30, 250, 340},
      {Kind::Text, "スタッフ", kHeavy, 30, 250, 380}}},
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.picture; }

bool IsBorder(std::uint32_t pixel) {
    for (std::uint32_t colour : kBorderColours) {
        int distance = 0;
        for (int shift : {16, 8, 0}) {
            distance += std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF));
        }
        if (distance <= 48) {
            return true;
        }
    }
    return false;
}

std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] & 0xFFFFFF;
}

struct Ink {
    int left = kWidth, top = kHeight, right = -1, bottom = -1;  // inclusive
    bool Empty() const { return right < left; }
};

Ink InkBetween(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after) {
    Ink ink;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (At(before, x, y) != At(after, x, y)) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    }
    return ink;
}

// Clear pixels from (x, y) stepping by (dx, dy) before the first border
// pixel; nullopt when the picture ends first (no border on that side).
std::optional<int> ClearRun(const std::vector<std::uint32_t>& picture, int x, int y, int dx, int dy) {
    int run = 0;
    for (x += dx, y += dy; x >= 0 && x < kWidth && y >= 0 && y < kHeight; x += dx, y += dy, ++run) {
        if (IsBorder(At(picture, x, y))) {
            return run;
        }
    }
    return std::nullopt;
}

// The smallest clear run on one side over the rows or columns the ink spans
// (-1: some row or column meets no border at all).
int Room(const std::vector<std::uint32_t>& picture, const Ink& ink, int dx, int dy) {
    int least = kWidth;
    const bool across = dx != 0;
    const int from = across ? ink.top : ink.left;
    const int to = across ? ink.bottom : ink.right;
    for (int i = from; i <= to; ++i) {
        const int x = across ? (dx < 0 ? ink.left : ink.right) : i;
        const int y = across ? i : (dy < 0 ? ink.top : ink.bottom);
        const std::optional<int> run = ClearRun(picture, x, y, dx, dy);
        if (!run) {
            return -1;
        }
        least = std::min(least, *run);
    }
    return least;
}

void Draw(const Mark& mark, int cursor) {
    const unsigned int black = MakeColor(0, 0, 0);
    switch (mark.kind) {
        case Kind::Text:
            SetDefaultFontSize(mark.size);
            SetDefaultFontFace(sdltest::Cp932(mark.face).c_str(), -1);
            DrawTextDefault(mark.x, mark.y, sdltest::Cp932(mark.what).c_str(), black, 0);
            break;
        case Kind::Figure: {
            const int font = CreateFontToHandle(sdltest::Cp932(mark.face).c_str(), mark.size, -1,
                                                FontTypeAntialiased, -1, -1, 0, -1);
            ASSERT_NE(font, -1);
            // The widest weight that fits the format.
            DrawFormattedTextToHandle(mark.x, mark.y, black, font, mark.what, 8888);
            break;
        }
        case Kind::Picture:
            DrawImageAt(mark.x, mark.y, cursor, 1);
            break;
    }
}

class TextBox : public testing::TestWithParam<BoxCase> {};

TEST_P(TextBox, EveryMarkSitsInsideItsBoxWithRoomToSpare) {
    const BoxCase& c = GetParam();
    GameRun run("dummy");
    ASSERT_TRUE(run.started());
    const int picture = LoadImageFile(sdltest::Cp932(std::string("素材\\") + c.picture).c_str(), 0);
    const int cursor = LoadImageFile(sdltest::Cp932("素材\\cursor.png").c_str(), 0);
    ASSERT_NE(picture, -1);
    ASSERT_NE(cursor, -1);
    ClearBackBuffer();
    DrawImageAt(0, 0, picture, 1);
    const std::vector<std::uint32_t> plain = platform::sdl_testing::ReadBackBufferPixels();
    for (const Mark& mark : c.marks) {
        SCOPED_TRACE(std::string(mark.what) + " at " + std::to_string(mark.x) + "," + std::to_string(mark.y));
        ClearBackBuffer();
        DrawImageAt(0, 0, picture, 1);
        Draw(mark, cursor);
        const Ink ink = InkBetween(plain, platform::sdl_testing::ReadBackBufferPixels());
        ASSERT_FALSE(ink.Empty()) << "nothing was drawn";
        int underInk = 0;
        for (int y = ink.top; y <= ink.bottom; ++y) {
            for (int x = ink.left; x <= ink.right; ++x) {
                underInk += IsBorder(At(plain, x, y)) ? 1 : 0;
            }
        }
        EXPECT_EQ(underInk, 0) << "border pixels under the ink (" << ink.left << "," << ink.top << ")-("
                               << ink.right << "," << ink.bottom << ")";
        const struct {
            const char* side;
            int dx, dy;
        } sides[] = {{"left", -1, 0}, {"right", 1, 0}, {"top", 0, -1}, {"bottom", 0, 1}};
        for (const auto& side : sides) {
            const int room = Room(plain, ink, side.dx, side.dy);
            EXPECT_GE(room, kMargin) << side.side << " of the ink (" << ink.left << "," << ink.top << ")-("
                                     << ink.right << "," << ink.bottom << "): "
                                     << (room < 0 ? "no border" : std::to_string(room) + " px");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GameFolder, TextBox, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

}  // namespace
