// The best weight through the result scene: what hiscore.txt holds before,
// what the screen shows and plays, and what the file holds after the scene,
// however it is left.
#include <climits>
#include <filesystem>
#include <ostream>
#include <string>

#include "common/game_assets.h"
#include "common/scenes.h"
#include "platform/common/text_encoding.h"
#include "platform/platform.h"
#include "play/play_state.h"
#include "screens/high_score.h"
#include "shell/dispatcher.h"
#include "tests/scenario/scenario.h"

namespace {

using script::Op;

const std::string recordTrack = "音楽\\gameover_hiscore_back.mp3";
const std::string plainTrack = "音楽\\gameover_back.mp3";
const char* const missing = nullptr;

struct FileCase {
    const char* name;
    const char* before;  // the file's bytes, or missing
    int weight;
    const char* bestShown;  // the red "%4d" text
    int record;
    const char* after;  // the file after the scene
};

// How the scene is left.
enum class Leave { Yes, No, Escape };

void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.name;
}

// The entries of the working folder with "hiscore" in their name.
int HiscoreEntries() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        count += entry.path().filename().string().find("hiscore") != std::string::npos;
    }
    return count;
}

class HighScoreFileTest : public ScenarioTest, public ::testing::WithParamInterface<FileCase> {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        // The game names its files in code page 932.
        gameAssets.gameOverMusic = LoadSoundFile(platform::EncodeCp932(plainTrack).c_str(), 3, -1);
        gameAssets.gameOverHiScoreMusic =
            LoadSoundFile(platform::EncodeCp932(recordTrack).c_str(), 3, -1);
    }

    // One dispatcher pass through the result scene with the file as the case
    // has it, left on its third frame: Enter (and Down for "いいえ") or Escape.
    void RunResultScene(Leave leave) {
        const FileCase& c = GetParam();
        script::RemoveFile("hiscore.txt");
        if (c.before != missing) {
            script::WriteFile("hiscore.txt", c.before);
        }
        playState.weight = c.weight;
        start_ = script::Trace().size();
        frame_ = script::FlipCount();
        if (leave == Leave::Escape) {
            script::HoldKey(KeyEscape, frame_ + 2, frame_ + 2);
        } else {
            script::HoldKey(KeyEnter, frame_ + 2, frame_ + 2);
        }
        if (leave == Leave::No) {
            script::HoldKey(KeyDown, frame_ + 2, frame_ + 2);
        }
        currentScene = Result;
        ASSERT_EQ(DispatcherPass(), 0);
    }

    // What this scene did, in call order.
    std::vector<script::Event> SceneEvents() const {
        const auto& trace = script::Trace();
        return std::vector<script::Event>(trace.begin() + static_cast<long>(start_), trace.end());
    }

    size_t start_ = 0;
    int frame_ = 0;
};

TEST_P(HighScoreFileTest, BestWeightShownPlayedAndStored) {
    const FileCase& c = GetParam();
    const struct {
        Leave leave;
        const char* name;
        int scene;
    } leavings[] = {{Leave::Yes, "はい", Play}, {Leave::No, "いいえ", Title},
                    {Leave::Escape, "Escape", Result}};
    for (const auto& leaving : leavings) {
        SCOPED_TRACE(leaving.name);
        RunResultScene(leaving.leave);
        EXPECT_EQ(currentScene, leaving.scene);
        EXPECT_EQ(playState.newRecord, c.record);
        auto events = SceneEvents();

        auto starts = EventsOf(events, Op::PlaySound);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].file, c.record == 1 ? recordTrack : plainTrack);
        EXPECT_EQ(starts[0].mode, PlayModeLoop);
        EXPECT_FALSE(script::IsLooping(starts[0].file));  // stopped by the step

        // The frame before the answer: the best weight in red, the weight
        // of the game only when it is no record.
        std::vector<script::Event> red;
        std::vector<script::Event> weight;
        const auto shown = script::FrameEvents(frame_ + 1);
        for (const auto& text : EventsOf(shown, Op::DrawText)) {
            if (text.x == 210 && text.y == 30) {
                red.push_back(text);
            } else if (text.x == 210 && text.y == 120) {
                weight.push_back(text);
            }
        }
        ASSERT_EQ(red.size(), 1u);
        EXPECT_EQ(red[0].text, c.bestShown);
        EXPECT_EQ(red[0].color, MakeColor(255, 0, 0));
        EXPECT_EQ(weight.size(), c.record == 1 ? 0u : 1u);
        EXPECT_EQ(CountFileEvents(shown, Op::DrawImage,
                                  c.record == 1 ? "素材\\HiScore_back.png"
                                                : "素材\\NoHiScore_back.png"),
                  1);

        EXPECT_EQ(script::ReadFile("hiscore.txt"), c.after);
        EXPECT_EQ(HiscoreEntries(), 1) << "a temporary file was left";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Contents, HighScoreFileTest,
    ::testing::Values(
        FileCase{"MissingWeight0", missing, 0, "   0", 0, "0"},
        FileCase{"MissingWeight1", missing, 1, "   1", 1, "1"},
        FileCase{"ZeroWeight0", "0", 0, "   0", 0, "0"},
        FileCase{"ZeroWeight1", "0", 1, "   1", 1, "1"},
        FileCase{"RecordOf25", "24", 25, "  25", 1, "25"},
        FileCase{"EqualWeightIsNoRecord", "25", 25, "  25", 0, "25"},
        FileCase{"EmptyReadsAs999", "", 998, " 999", 0, ""},
        FileCase{"EmptyBeatenBy1000", "", 1000, "1000", 1, "1000"},
        FileCase{"NumberThenText", "  42abc", 41, "  42", 0, "  42abc"},
        FileCase{"NumberThenTextBeaten", "  42abc", 43, "  43", 1, "43"},
        FileCase{"BlanksAndSign", " \n\t+7", 3, "   7", 0, " \n\t+7"},
        FileCase{"Negative", "-5", 0, "   0", 1, "0"},
        FileCase{"NegativeKept", "-5", -6, "  -5", 0, "-5"},
        FileCase{"LargestNumber", "2147483647", 5, "2147483647", 0, "2147483647"},
        FileCase{"TooLargeSaturates", "99999999999", 100, "2147483647", 0, "99999999999"},
        FileCase{"TooSmallSaturates", "-99999999999", INT_MIN, "-2147483648", 0, "-99999999999"},
        FileCase{"TooSmallBeaten", "-99999999999", 0, "   0", 1, "0"},
        FileCase{"LetterFirstReadsAs999", "x12", 12, " 999", 0, "x12"},
        FileCase{"SignAloneReadsAs999", "-", 1000, "1000", 1, "1000"}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

class HighScoreStoreTest : public ScenarioTest {};

// The reader removes nothing: neither a file of the player's beside the best
// weight nor what a store cut short by a crash may have left; neither is
// taken for the best weight.
TEST_F(HighScoreStoreTest, ReaderRemovesNothing) {
    script::WriteFile("hiscore.txt", "12");
    script::WriteFile("hiscore.txt.tmp", "9");
    script::WriteFile(".hiscore.txt.Ab12Cd", "99");
    playState.weight = 10;
    EXPECT_EQ(ReadHighScore(), 0);
    EXPECT_EQ(playState.highScore, 12);
    EXPECT_EQ(script::ReadFile("hiscore.txt.tmp"), "9");
    EXPECT_EQ(script::ReadFile(".hiscore.txt.Ab12Cd"), "99");
    EXPECT_EQ(script::ReadFile("hiscore.txt"), "12");
}

// The store writes exactly "%d" with no line end, over whatever was there.
TEST_F(HighScoreStoreTest, StoreReplacesTheNumberExactly) {
    const int values[] = {0, 7, 25, 1000, INT_MAX};
    script::WriteFile("hiscore.txt", "123456789 and more\n");
    for (int value : values) {
        EXPECT_EQ(StoreHighScore(value), 0);
        EXPECT_EQ(script::ReadFile("hiscore.txt"), std::to_string(value));
    }
    EXPECT_EQ(HiscoreEntries(), 1) << "a temporary file was left";
}

}  // namespace
