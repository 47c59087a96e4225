// The result screen and the Result step: the answer cursor, what a frame
// shows, Enter, Escape, and the scene each answer leads to.
#include <ostream>
#include <string>
#include <vector>

#include "common/game_assets.h"
#include "common/key_state.h"
#include "common/scenes.h"
#include "platform/common/text_encoding.h"
#include "platform/platform.h"
#include "play/play_state.h"
#include "screens/high_score.h"
#include "screens/result_screen.h"
#include "screens/result_step.h"
#include "tests/scenario/scenario.h"

namespace {

using script::Op;

class ResultScreenTest : public ScenarioTest {
protected:
    // The result of a game of the given weight over a stored best.
    static void GameEnded(int weight, const char* stored) {
        script::WriteFile("hiscore.txt", stored);
        playState.weight = weight;
        ReadHighScore();
    }
};

// The cursor draws of a frame's events.
std::vector<int> CursorYs(const std::vector<script::Event>& events) {
    std::vector<int> ys;
    for (const auto& event : EventsOf(events, Op::DrawImage)) {
        if (event.file == "素材\\cursor.png") {
            ys.push_back(event.y);
        }
    }
    return ys;
}

// Presses on the frames of one entry; Enter on the last. The answer is the
// one under the cursor as the Enter frame's own presses left it.
TEST_F(ResultScreenTest, AnswerCursorMovesAndEnterConfirms) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> presses;  // key, frame after entry
        int enterFrame;
        int code;
    };
    const Case cases[] = {
        {"nothing", {}, 0, ResultAnswerYes},
        {"Down", {{KeyDown, 0}}, 1, ResultAnswerNo},
        {"Up", {{KeyUp, 0}}, 1, ResultAnswerNo},
        {"Down then Up", {{KeyDown, 0}, {KeyUp, 2}}, 3, ResultAnswerYes},
        {"Down then Down", {{KeyDown, 0}, {KeyDown, 2}}, 3, ResultAnswerYes},
        {"Up and Down together", {{KeyUp, 0}, {KeyDown, 0}}, 1, ResultAnswerYes},
        {"Up and Down together on いいえ", {{KeyDown, 0}, {KeyUp, 2}, {KeyDown, 2}}, 3,
         ResultAnswerNo},
        {"Down and Enter together", {{KeyDown, 0}}, 0, ResultAnswerNo},
        {"Down held", {{KeyDown, 0}, {KeyDown, 1}, {KeyDown, 2}}, 2, ResultAnswerNo},
    };
    GameEnded(5, "10");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int start = script::FlipCount();
        keyState.previousEnter = keyState.previousUp = keyState.previousDown = 0;
        for (const auto& [key, frame] : c.presses) {
            script::HoldKey(key, start + frame, start + frame);
        }
        script::HoldKey(KeyEnter, start + c.enterFrame, start + c.enterFrame);
        EXPECT_EQ(RunResultScreen(), c.code);
        // The Enter frame is left unpresented, its cursor beside the answer.
        EXPECT_EQ(script::FlipCount(), start + c.enterFrame);
        EXPECT_EQ(CursorYs(script::PendingEvents()),
                  std::vector<int>{c.code == ResultAnswerYes ? 333 : 403});
        // Stand in for the dispatcher's presentation between screens.
        FlipBackBuffer();
    }
    // Every entry began on "はい", whatever the last answer was.
    EXPECT_EQ(script::ReadFile("hiscore.txt"), "10");
}

// The frame of the Enter press is drawn in full but not presented, and the
// previous key values are left as they were.
TEST_F(ResultScreenTest, EnterFrameIsLeftPending) {
    GameEnded(5, "10");
    script::HoldKey(KeyEnter, 3, 3);
    EXPECT_EQ(RunResultScreen(), ResultAnswerYes);
    EXPECT_EQ(script::FlipCount(), 3);
    auto pending = script::PendingEvents();
    ASSERT_FALSE(pending.empty());
    EXPECT_EQ(pending.front().op, Op::Clear);
    EXPECT_EQ(CursorYs(pending), std::vector<int>{333});
    EXPECT_EQ(keyState.previousEnter, 0);
}

// Enter held since the last frame of play does not confirm; a new press does.
TEST_F(ResultScreenTest, EnterHeldFromPlayDoesNotConfirm) {
    GameEnded(5, "10");
    keyState.previousEnter = 1;
    script::HoldKey(KeyEnter, 0, 4);
    script::HoldKey(KeyEnter, 7, 7);
    EXPECT_EQ(RunResultScreen(), ResultAnswerYes);
    EXPECT_EQ(script::FlipCount(), 7);
}

// A presented frame, back to front, with and without a record; "%4d" pads
// with blanks on the left.
TEST_F(ResultScreenTest, FrameShowsPictureNumbersQuestionAnswersAndCursor) {
    struct Shown {
        std::string what;
        int x;
        int y;
        unsigned int color;
        std::string face;
        int size;
    };
    const unsigned int black = MakeColor(0, 0, 0);
    const unsigned int red = MakeColor(255, 0, 0);
    const std::string title = "HGP創英ﾌﾟﾚｾﾞﾝｽEB";
    const std::vector<Shown> noRecord = {
        {"素材\\NoHiScore_back.png", 0, 0, 0, "", 0},
        {"   7", 210, 120, black, "メイリオ", 40},
        {"もう一度プレイしますか", 300, 300, black, title, 30},
        {"  12", 210, 30, red, "メイリオ", 50},
        {"はい", 420, 350, black, title, 20},
        {"いいえ", 415, 420, black, title, 20},
        {"素材\\cursor.png", 295, 333, 0, "", 0},
    };
    const std::vector<Shown> record = {
        {"素材\\HiScore_back.png", 0, 0, 0, "", 0},
        {"もう一度プレイしますか", 300, 300, black, title, 30},
        {"  13", 210, 30, red, "メイリオ", 50},
        {"はい", 420, 350, black, title, 20},
        {"いいえ", 415, 420, black, title, 20},
        {"素材\\cursor.png", 295, 333, 0, "", 0},
    };
    struct Case {
        int weight;
        const std::vector<Shown>* shown;
    };
    const Case cases[] = {{7, &noRecord}, {13, &record}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        GameEnded(c.weight, "12");
        const int frame = script::FlipCount();
        script::HoldKey(KeyEscape, frame + 1, frame + 1);
        EXPECT_EQ(RunResultScreen(), 1);
        FlipBackBuffer();  // past the Escape
        std::vector<Shown> drawn;
        for (const auto& event : script::FrameEvents(frame)) {
            if (event.op == Op::DrawImage) {
                EXPECT_EQ(event.transparent, 1);
                drawn.push_back({event.file, event.x, event.y, 0, "", 0});
            } else if (event.op == Op::DrawText) {
                drawn.push_back({event.text, event.x, event.y, event.color, event.face, event.size});
            }
        }
        ASSERT_EQ(drawn.size(), c.shown->size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            const Shown& want = (*c.shown)[i];
            SCOPED_TRACE(want.what);
            EXPECT_EQ(drawn[i].what, want.what);
            EXPECT_EQ(drawn[i].x, want.x);
            EXPECT_EQ(drawn[i].y, want.y);
            EXPECT_EQ(drawn[i].color, want.color);
            EXPECT_EQ(drawn[i].face, want.face);
            EXPECT_EQ(drawn[i].size, want.size);
        }
    }
    // The pictures and fonts were made on the first entry only.
    const auto& trace = script::Trace();
    EXPECT_EQ(CountFileEvents(trace, Op::LoadImage, "素材\\HiScore_back.png"), 1);
    EXPECT_EQ(CountFileEvents(trace, Op::LoadImage, "素材\\cursor.png"), 1);
    auto fonts = EventsOf(trace, Op::CreateFont);
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].size, 50);
    EXPECT_EQ(fonts[1].size, 40);
    for (const auto& font : fonts) {
        EXPECT_EQ(font.face, "メイリオ");
        EXPECT_EQ(font.antialiased, 1);
    }
}

// The Result step: the record is in the file before the first frame is
// presented, however the screen is then left; the track chosen by the record
// plays during the screen and stops after it; the play state is reset
// whatever the code; the code chooses the scene.
struct StepCase {
    const char* name;
    int enterFrame;  // -1: no Enter
    bool down;
    bool escape;
    int scene;
};

void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

class ResultStepTest : public ScenarioTest, public ::testing::WithParamInterface<StepCase> {};

// hiscore.txt as the first presented frame found it.
std::string fileAtFirstFrame;
bool firstFrameSeen = false;

void NoteFileAtFirstFrame() {
    if (!firstFrameSeen) {
        firstFrameSeen = true;
        fileAtFirstFrame = script::ReadFile("hiscore.txt");
    }
}

TEST_P(ResultStepTest, CodeChoosesTheSceneAndTheTrackStops) {
    const StepCase& c = GetParam();
    gameAssets.gameOverMusic = LoadSoundFile(platform::EncodeCp932("音楽\\gameover_back.mp3").c_str(), 3, -1);
    gameAssets.gameOverHiScoreMusic =
        LoadSoundFile(platform::EncodeCp932("音楽\\gameover_hiscore_back.mp3").c_str(), 3, -1);
    script::WriteFile("hiscore.txt", "3");
    playState.weight = 9;
    playState.misses = 3;
    titleMusicStarted = 1;
    currentScene = Result;
    if (c.enterFrame >= 0) {
        script::HoldKey(KeyEnter, c.enterFrame, c.enterFrame);
    }
    if (c.down) {
        script::HoldKey(KeyDown, 0, 0);
    }
    if (c.escape) {
        script::HoldKey(KeyEscape, 2, 2);
    }
    script::LimitFrames(10);
    script::OnFlip(NoteFileAtFirstFrame);
    ResultSceneStep();
    script::OnFlip(nullptr);
    EXPECT_TRUE(firstFrameSeen);
    EXPECT_EQ(fileAtFirstFrame, "9");
    EXPECT_EQ(currentScene, c.scene);
    EXPECT_EQ(playState.weight, 0);
    EXPECT_EQ(playState.misses, 0);
    EXPECT_EQ(titleMusicStarted, 0);
    std::vector<std::pair<Op, std::string>> music;
    for (const auto& event : script::Trace()) {
        if (event.op == Op::PlaySound || event.op == Op::StopSound) {
            music.emplace_back(event.op, event.file);
        }
    }
    const std::vector<std::pair<Op, std::string>> expected = {
        {Op::PlaySound, "音楽\\gameover_hiscore_back.mp3"},
        {Op::StopSound, "音楽\\gameover_hiscore_back.mp3"},
    };
    EXPECT_EQ(music, expected);
    EXPECT_EQ(script::ReadFile("hiscore.txt"), "9");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ResultStepTest,
    ::testing::Values(StepCase{"Yes", 1, false, false, Play},
                      StepCase{"No", 1, true, false, Title},
                      StepCase{"Escape", -1, false, true, Result},
                      StepCase{"WindowClosed", -1, false, false, Result}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

}  // namespace
