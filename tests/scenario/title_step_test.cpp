// The Title scene step inside the whole program: the music rule, the scene
// each menu code leads to, and the title as it is left and entered again.
#include <ostream>
#include <string>
#include <vector>

#include "common/scenes.h"
#include "platform/platform.h"
#include "screens/title_screen.h"
#include "shell/game_main.h"
#include "tests/scenario/scenario.h"

namespace {

using script::Op;

const std::string titleMusicFile = "音楽\\title_back.mp3";

// A key pressed for one frame.
struct Press {
    int key;
    int frame;
};

// A title frame and what the player does on it, and where the program is
// when the run ends right after the title step.
struct ChoiceCase {
    const char* name;
    std::vector<Press> presses;
    int closeFrame;  // the window closes then; -1: the run ends by Escape
    int scene;
    bool musicPlays;
};

// Names the case in test output.
void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class TitleChoiceTest : public ScenarioTest, public ::testing::WithParamInterface<ChoiceCase> {};

// The window closes right after the title returns, so no later step runs and
// the state left is the Title step's own.
TEST_P(TitleChoiceTest, CodeLeadsToItsSceneWithTheTitleMusicKeptOrStopped) {
    const ChoiceCase& c = GetParam();
    for (const Press& press : c.presses) {
        script::HoldKey(press.key, press.frame, press.frame);
    }
    if (c.closeFrame >= 0) {
        script::CloseWindowAtFrame(c.closeFrame);
    } else {
        script::HoldKey(KeyEscape, 1, 5);
        script::HoldKey(KeyZ, 10, 10);  // the key that ends the final wait
    }
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(currentScene, c.scene);
    EXPECT_EQ(script::IsLooping(titleMusicFile), c.musicPlays);
    EXPECT_EQ(titleMusicStarted, c.musicPlays ? 1 : 0);
    auto starts = EventsOf(script::Trace(), Op::PlaySound);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].file, titleMusicFile);
    EXPECT_EQ(starts[0].mode, PlayModeLoop);
    EXPECT_EQ(CountFileEvents(script::Trace(), Op::StopSound, titleMusicFile),
              c.musicPlays ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, TitleChoiceTest,
    ::testing::Values(
        ChoiceCase{"Start", {{KeyEnter, 0}}, 1, Play, false},
        ChoiceCase{"ItemDescription", {{KeyDown, 0}, {KeyEnter, 0}}, 1, ItemDescription, true},
        ChoiceCase{"Story", {{KeyUp, 0}, {KeyUp, 2}, {KeyEnter, 2}}, 3, Story, true},
        ChoiceCase{"Staff", {{KeyUp, 0}, {KeyEnter, 0}}, 1, Staff, true},
        ChoiceCase{"Escape", {{KeyDown, 0}}, -1, Title, true},
        ChoiceCase{"WindowClosed", {{KeyDown, 0}}, 4, Title, true}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

class TitleStepTest : public ScenarioTest {};

// The title left for the staff screen and entered again: the cursor is where
// it was, the letters drop in again, the music starts again from the
// beginning, and the Enter that left the staff screen, still held, chooses
// nothing. The frames: title 0 (Up, Enter), dispatcher 1, staff 2-6 (Enter
// pressed on 6 and held), dispatcher 7, title from 8.
TEST_F(TitleStepTest, CursorSurvivesLeavingAndEnteringAgain) {
    script::HoldKey(KeyUp, 0, 0);
    script::HoldKey(KeyEnter, 0, 0);
    script::HoldKey(KeyEnter, 6, 20);
    script::HoldKey(KeyEscape, 30, 31);
    script::HoldKey(KeyZ, 40, 40);
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(currentScene, Title);
    EXPECT_EQ(titleCursorY, 380);

    auto staff = script::FrameEvents(6);
    EXPECT_EQ(CountFileEvents(staff, Op::DrawImage, "素材\\STAFFIntroduction_back.png"), 1);
    for (int frame = 8; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        auto events = script::FrameEvents(frame);
        EXPECT_EQ(CountFileEvents(events, Op::DrawImage, "素材\\title_back.png"), 1);
    }
    auto entered = EventsOf(script::FrameEvents(8), Op::DrawImage);
    std::vector<std::pair<std::string, int>> draws;
    for (const auto& event : entered) {
        draws.emplace_back(event.file, event.y);
    }
    const std::vector<std::pair<std::string, int>> expected = {
        {"素材\\title_back.png", 0}, {"素材\\title_Ku.png", 3}, {"素材\\cursor.png", 363}};
    EXPECT_EQ(draws, expected);

    // Started on the first entry, stopped by the staff step, started again.
    auto sounds = script::Trace();
    std::vector<std::pair<Op, std::string>> music;
    for (const auto& event : sounds) {
        if (event.op == Op::PlaySound || event.op == Op::StopSound) {
            music.emplace_back(event.op, event.file);
        }
    }
    const std::vector<std::pair<Op, std::string>> expectedMusic = {
        {Op::PlaySound, titleMusicFile},
        {Op::StopSound, titleMusicFile},
        {Op::PlaySound, titleMusicFile},
    };
    EXPECT_EQ(music, expectedMusic);
    EXPECT_TRUE(script::IsLooping(titleMusicFile));  // Escape on the title leaves it playing
}

}  // namespace
