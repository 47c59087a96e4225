// The information screens: the picture until a new Enter press, Escape, the
// picture loads, and the steps that lead on from them.
#include <ostream>
#include <string>
#include <vector>

#include "common/key_state.h"
#include "common/scenes.h"
#include "platform/platform.h"
#include "screens/info_screen.h"
#include "shell/game_main.h"
#include "tests/scenario/scenario.h"

namespace {

using script::Op;

const std::string titleMusicFile = "音楽\\title_back.mp3";

class InfoScreenTest : public ScenarioTest {};

// The frame of the Enter press is presented before the screen returns, and
// the press is left for the dispatcher to record.
TEST_F(InfoScreenTest, EnterFrameIsPresentedBeforeReturning) {
    script::HoldKey(KeyEnter, 3, 3);
    RunInfoScreen(storyPictureFile);
    EXPECT_EQ(script::FlipCount(), 4);
    auto frame = script::FrameEvents(3);
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].op, Op::Clear);
    EXPECT_EQ(frame[1].op, Op::DrawImage);
    EXPECT_EQ(frame[1].file, "素材\\story_back.png");
    EXPECT_EQ(frame[1].x, 0);
    EXPECT_EQ(frame[1].y, 0);
    EXPECT_EQ(frame[1].transparent, 1);
    EXPECT_TRUE(script::PendingEvents().empty());
    EXPECT_EQ(keyState.previousEnter, 0);
}

// The Enter that chose the entry on the title, still held, does not leave
// the screen; a new press does. Up and Down do nothing, and their previous
// values are left alone.
TEST_F(InfoScreenTest, HeldEnterStaysANewPressLeaves) {
    keyState.previousEnter = 1;  // as the dispatcher copies it after the title
    keyState.previousUp = 1;
    keyState.previousDown = 1;
    script::HoldKey(KeyEnter, 0, 5);
    script::HoldKey(KeyUp, 2, 2);
    script::HoldKey(KeyDown, 3, 3);
    script::HoldKey(KeyEnter, 9, 9);
    RunInfoScreen(staffPictureFile);
    EXPECT_EQ(script::FlipCount(), 10);
    EXPECT_EQ(keyState.previousUp, 1);
    EXPECT_EQ(keyState.previousDown, 1);
}

// Escape held at the start of a frame leaves before anything is drawn; a
// closing window leaves at the message test.
TEST_F(InfoScreenTest, EscapeLeavesAtOnce) {
    script::HoldKey(KeyEscape, 2, 2);
    RunInfoScreen(itemDescriptionPictureFile);
    EXPECT_EQ(script::FlipCount(), 2);
    EXPECT_TRUE(script::PendingEvents().empty());
}

TEST_F(InfoScreenTest, ClosingWindowLeaves) {
    script::CloseWindowAtFrame(4);
    RunInfoScreen(itemDescriptionPictureFile);
    EXPECT_EQ(script::FlipCount(), 4);
}

// Each picture is loaded on the first visit of its screen and kept; one
// whose load failed leaves the screen black, Enter still leaves it, and the
// next visit loads it again.
TEST_F(InfoScreenTest, PictureLoadsOnceAndAFailedOneAgain) {
    script::RemoveFile("素材/story_back.png");
    const char* const visits[] = {storyPictureFile, staffPictureFile, storyPictureFile};
    for (const char* file : visits) {
        const int frame = script::FlipCount();
        keyState.previousEnter = 0;
        script::HoldKey(KeyEnter, frame, frame);
        RunInfoScreen(file);
        EXPECT_EQ(script::FlipCount(), frame + 1) << file;
    }
    EXPECT_TRUE(EventsOf(script::FrameEvents(0), Op::DrawImage).empty());
    script::WriteGameFiles();
    for (const char* file : visits) {
        const int frame = script::FlipCount();
        keyState.previousEnter = 0;
        script::HoldKey(KeyEnter, frame, frame);
        RunInfoScreen(file);
    }
    const auto& trace = script::Trace();
    EXPECT_EQ(CountFileEvents(trace, Op::LoadImage, "素材\\story_back.png"), 3);
    EXPECT_EQ(CountFileEvents(trace, Op::LoadImage, "素材\\STAFFIntroduction_back.png"), 1);
    EXPECT_EQ(CountFileEvents(EventsOf(script::FrameEvents(5), Op::DrawImage), Op::DrawImage,
                              "素材\\story_back.png"),
              1);
}

// A picture that is none of the three is not shown: a black screen that
// Enter leaves.
TEST_F(InfoScreenTest, UnknownPictureShowsNothingAndEnterLeaves) {
    script::HoldKey(KeyEnter, 1, 1);
    script::CloseWindowAtFrame(4);
    RunInfoScreen("素材\\back.png");
    EXPECT_EQ(script::FlipCount(), 2);
    RunInfoScreen(nullptr);  // left by the closing window
    EXPECT_EQ(script::FlipCount(), 4);
    EXPECT_TRUE(EventsOf(script::Trace(), Op::DrawImage).empty());
    EXPECT_TRUE(EventsOf(script::Trace(), Op::LoadImage).empty());
}

class InfoStepTest : public ScenarioTest {};

// The item description leads straight into a game: the title music stops and
// the scene is Play. The window closes right after the press, before the
// Play step could run. Frames: title 0 (Down, Enter), dispatcher 1,
// item description 2-4 (Enter on 4).
TEST_F(InfoStepTest, ItemDescriptionLeadsIntoPlay) {
    script::HoldKey(KeyDown, 0, 0);
    script::HoldKey(KeyEnter, 0, 0);
    script::HoldKey(KeyEnter, 4, 4);
    script::CloseWindowAtFrame(5);
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(currentScene, Play);
    EXPECT_FALSE(script::IsLooping(titleMusicFile));
    EXPECT_EQ(titleMusicStarted, 0);
    EXPECT_EQ(CountFileEvents(script::FrameEvents(4), Op::DrawImage,
                              "素材\\ItemDescription_back.png"),
              1);
    EXPECT_EQ(CountFileEvents(script::Trace(), Op::StopSound, titleMusicFile), 1);
}

// Escape on an information screen leaves it and ends the program: the step
// has stopped the title music, and the final wait follows. Frames: title 0
// (Up, Enter), dispatcher 1, staff 2-3, Escape from 4.
TEST_F(InfoStepTest, EscapeEndsTheProgram) {
    script::HoldKey(KeyUp, 0, 0);
    script::HoldKey(KeyEnter, 0, 0);
    script::HoldKey(KeyEscape, 4, 6);
    script::HoldKey(KeyZ, 12, 12);
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(script::FlipCount(), 5);  // frame 4 is the dispatcher's, with nothing new
    EXPECT_EQ(CountFileEvents(script::FrameEvents(3), Op::DrawImage,
                              "素材\\STAFFIntroduction_back.png"),
              1);
    EXPECT_TRUE(EventsOf(script::FrameEvents(4), Op::DrawImage).empty());
    EXPECT_EQ(currentScene, Title);
    EXPECT_FALSE(script::IsLooping(titleMusicFile));
    EXPECT_EQ(titleMusicStarted, 0);
    EXPECT_EQ(EventsOf(script::Trace(), Op::WaitForInput).at(0).x, 12);
    EXPECT_TRUE(script::Ended());
}

// The story and the staff screens lead back to the title, whose music starts
// again from the beginning.
struct BackCase {
    const char* name;
    std::vector<std::pair<int, int>> presses;  // key, frame
    const char* picture;
    int firstInfoFrame;
    int enterFrame;  // the Enter press on the information screen
};

void PrintTo(const BackCase& c, std::ostream* out) {
    *out << c.name;
}

class InfoBackTest : public ScenarioTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(InfoBackTest, LeadsBackToTheTitleWithItsMusicFromTheBeginning) {
    const BackCase& c = GetParam();
    for (const auto& [key, frame] : c.presses) {
        script::HoldKey(key, frame, frame);
    }
    script::HoldKey(KeyEnter, c.enterFrame, c.enterFrame);
    const int titleAgain = c.enterFrame + 2;  // after the dispatcher's own frame
    script::CloseWindowAtFrame(titleAgain + 3);
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(currentScene, Title);
    for (int frame = c.firstInfoFrame; frame <= c.enterFrame; ++frame) {
        EXPECT_EQ(CountFileEvents(script::FrameEvents(frame), Op::DrawImage, c.picture), 1)
            << frame;
    }
    EXPECT_EQ(CountFileEvents(script::FrameEvents(titleAgain), Op::DrawImage,
                              "素材\\title_back.png"),
              1);
    std::vector<std::pair<Op, int>> music;
    for (const auto& event : script::Trace()) {
        if ((event.op == Op::PlaySound || event.op == Op::StopSound) &&
            event.file == titleMusicFile) {
            music.emplace_back(event.op, event.frame);
        }
    }
    // Started on the first title, stopped as the information screen is left,
    // started again as the title is entered again.
    const std::vector<std::pair<Op, int>> expected = {
        {Op::PlaySound, 0}, {Op::StopSound, c.enterFrame + 1}, {Op::PlaySound, titleAgain}};
    EXPECT_EQ(music, expected);
    EXPECT_TRUE(script::IsLooping(titleMusicFile));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, InfoBackTest,
    ::testing::Values(
        BackCase{"Story", {{KeyUp, 0}, {KeyUp, 2}, {KeyEnter, 2}}, "素材\\story_back.png", 4, 7},
        BackCase{"Staff", {{KeyUp, 0}, {KeyEnter, 0}}, "素材\\STAFFIntroduction_back.png", 2, 5}),
    [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

}  // namespace
