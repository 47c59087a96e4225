// The play screen, the game's end and the Play scene step: the third miss's
// frame left unpresented, the step run to the result, Escape, a window
// closed during the intro, and the next game finishing the half it was left
// in, played on the scripted platform.
#include <string>
#include <vector>

#include "common/key_state.h"
#include "common/scenes.h"
#include "platform/platform.h"
#include "play/item_patterns.h"
#include "play/items.h"
#include "play/play_screen.h"
#include "play/play_state.h"
#include "play/play_step.h"
#include "shell/dispatcher.h"
#include "tests/scenario/play_support.h"

namespace {

using script::Op;

// A steak passing above and a salad caught in the player's lane bring the
// misses from 1 to 3 in one frame: the game ends with 9, that frame fully
// drawn but not presented, the previous keys not updated.
TEST_F(PlayScreenTest, ThirdMissFrameIsLeftUnpresented) {
    playState.misses = 1;
    ReloadLifeIcons();
    Place(0, 0, Steak, 106);
    Place(1, 0, Salad, 106);
    script::HoldKeyFrom(KeyUp, FirstPlayFrame + 1);
    EXPECT_EQ(RunPlaySession(), PlayGameOver);
    EXPECT_EQ(playState.misses, 3);
    EXPECT_EQ(script::FlipCount(), FirstPlayFrame + 1);
    EXPECT_EQ(keyState.keys[KeyUp], 1);
    EXPECT_EQ(keyState.previousUp, 0);

    auto pending = script::PendingEvents();
    ASSERT_FALSE(pending.empty());
    EXPECT_EQ(pending.front().op, Op::Clear);
    EXPECT_EQ(CountFileEvents(pending, Op::PlaySound, "音楽\\lost_stake.mp3"), 1);
    EXPECT_EQ(CountFileEvents(pending, Op::PlaySound, "音楽\\get_sarada.mp3"), 1);
    auto stretched = EventsOf(pending, Op::DrawStretched);
    ASSERT_FALSE(stretched.empty());
    EXPECT_EQ(stretched.back().file, "素材\\main.png");
    EXPECT_EQ(stretched.back().y, 70);  // the Up press of the last frame is drawn
}

// The Play step: reset, main music looped, the game, music stopped, Result;
// the dispatcher presents the game's last frame.
TEST_F(PlayScreenTest, PlayStepRunsAGameToTheResult) {
    script::SetCalendarSeconds(0);  // steaks in other lanes than the middle come soon
    playState.weight = 5;           // left from an earlier game: reset by the step
    currentScene = Play;
    titleMusicStarted = 1;
    ASSERT_EQ(DispatcherPass(), 0);
    EXPECT_EQ(currentScene, Result);
    EXPECT_EQ(titleMusicStarted, 0);
    EXPECT_GE(playState.misses, 3);
    EXPECT_FALSE(script::IsLooping("音楽\\main_back.mp3"));

    auto music = EventsOf(script::Trace(), Op::PlaySound);
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music[0].file, "音楽\\main_back.mp3");
    EXPECT_EQ(music[0].mode, PlayModeLoop);
    EXPECT_LT(FirstIndexOf(Op::PlaySound, "音楽\\main_back.mp3"), FirstIndexOf(Op::Clear, ""));

    // The last presented frame is the game-over frame, then the stop.
    auto last = script::FrameEvents(script::FlipCount() - 1);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.front().op, Op::Clear);
    EXPECT_EQ(last.back().op, Op::StopSound);
    EXPECT_EQ(last.back().file, "音楽\\main_back.mp3");
    EXPECT_EQ(CountFileEvents(last, Op::PlaySound, "音楽\\lost_stake.mp3"), 1);
    EXPECT_EQ(EventsOf(last, Op::DrawStretched).back().file, "素材\\main.png");
    auto texts = TextsOf(last);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("体重：＋", 0), 0u);
    EXPECT_EQ(texts[1], "スピード：＋3");
}

// Escape during the step ends the game with the music stopped and Result set.
TEST_F(PlayScreenTest, EscapeLeavesTheStepForTheResult) {
    script::HoldKey(KeyEscape, FirstPlayFrame + 10, FirstPlayFrame + 10);
    currentScene = Play;
    PlaySceneStep();
    EXPECT_EQ(currentScene, Result);
    EXPECT_EQ(CountFileEvents(script::Trace(), Op::StopSound, "音楽\\main_back.mp3"), 1);
    EXPECT_EQ(script::FlipCount(), FirstPlayFrame + 10);
}

// A window closed during the intro is seen only after it: the code is -1.
TEST_F(PlayScreenTest, WindowClosedDuringTheIntro) {
    script::CloseWindowAtFrame(10);
    EXPECT_EQ(RunPlaySession(), -1);
    EXPECT_EQ(script::FlipCount(), FirstPlayFrame);
}

// A game left at slot 7 goes on with slots 7, 8 and 9 and their old kinds,
// then a new pattern fills slots 0-4.
TEST_F(PlayScreenTest, NextGameFinishesTheHalfItWasLeftIn) {
    script::SetCalendarSeconds(12345);  // pattern 0 among 3
    playState.nextSlot = 5;
    LoadPattern();
    int oldKinds[LaneCount][3];
    for (int lane = 0; lane < LaneCount; ++lane) {
        for (int i = 0; i < 3; ++i) {
            oldKinds[lane][i] = itemGrid.cells[lane][7 + i].kind;
        }
    }
    playState.nextSlot = 7;
    playState.spawnCountdown = 0;
    script::SetCalendarSeconds(0);  // pattern 2 for the new half
    const int frames = 1 + 3 * 51 + 2;
    script::HoldKey(KeyEscape, FirstPlayFrame + frames, FirstPlayFrame + frames);
    currentScene = Play;
    PlaySceneStep();
    // Slot 0 has just entered: the first three spawns were 7, 8, 9.
    EXPECT_EQ(playState.nextSlot, 1);
    for (int lane = 0; lane < LaneCount; ++lane) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(itemGrid.cells[lane][7 + i].kind, oldKinds[lane][i]);
        }
        EXPECT_EQ(itemGrid.cells[lane][0].active, 1);
    }
    EXPECT_EQ(itemGrid.cells[2][0].kind, Steak);  // pattern 2 column 0
    EXPECT_EQ(itemGrid.cells[0][2].kind, Steak);
    EXPECT_EQ(itemGrid.cells[2][4].kind, Salad);
}

}  // namespace
