// Start-up, the dispatcher and the way out, played on the scripted platform.
#include <cstring>
#include <string>

#include "common/game_assets.h"
#include "common/key_state.h"
#include "common/scenes.h"
#include "play/play_state.h"
#include "shell/dispatcher.h"
#include "shell/game_main.h"
#include "tests/scenario/scenario.h"

namespace {

using script::Op;

class ShellTest : public ScenarioTest {};

// A missing or broken background or life icon ends start-up with -1 before
// any sound is loaded and before the first dispatcher pass.
TEST_F(ShellTest, MissingStartupPictureEndsWithMinusOneBeforeAnySound) {
    struct Case {
        const char* file;
        bool removeIt;  // otherwise the file is there but not a picture
    };
    const Case cases[] = {
        {"素材/back.png", true},
        {"素材/ki.png", true},
        {"素材/back.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EXIT(
            {
                if (c.removeIt) {
                    script::RemoveFile(c.file);
                } else {
                    script::WriteFile(c.file, "not a picture");
                }
                int code = GameMain();
                bool clean = EventsOf(script::Trace(), Op::LoadSound).empty() &&
                             script::FlipCount() == 0 && !script::Ended();
                std::exit(code == -1 && clean ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "cannot start: .*\\.png");
    }
}

TEST_F(ShellTest, FailedPlatformStartEndsWithMinusOne) {
    script::FailInit();
    EXPECT_EQ(GameMain(), -1);
    EXPECT_TRUE(script::Trace().empty());
}

TEST_F(ShellTest, StartupLoadsInOrderThenEntersTheTitle) {
    script::HoldKey(KeyEscape, 0, 0);
    script::HoldKey(KeyA, 5, 5);
    ASSERT_EQ(GameMain(), 0);
    std::vector<std::string> loads;
    for (const auto& event : script::Trace()) {
        if (event.op == Op::LoadImage || event.op == Op::LoadSound) {
            loads.push_back(event.file);
        }
    }
    const std::vector<std::string> expected = {
        "素材\\back.png",       "素材\\ki.png",          "音楽\\main_back.mp3",
        "音楽\\title_back.mp3", "音楽\\gameover_back.mp3", "音楽\\gameover_hiscore_back.mp3",
        "音楽\\get_stake.mp3",  "音楽\\lost_stake.mp3",   "音楽\\get_sarada.mp3",
        "素材\\steak.png",      "素材\\dokukinoko.png",   "素材\\sald.png",
        "素材\\chuusya.png",
    };
    // Later screens load their own pictures; start-up is the first thirteen.
    ASSERT_GE(loads.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(loads.begin(), loads.begin() + 13), expected);
    EXPECT_EQ(playState.lifeIcon1, playState.lifeIcon2);
    EXPECT_NE(playState.lifeIcon1, -1);
}

// Escape held at start: the loop ends on the first pass before anything is
// drawn; the way out waits for every key up and then one key down.
TEST_F(ShellTest, EscapeAtStartWaitsForReleaseAndAPressThenExitsZero) {
    script::HoldKey(KeyEscape, 0, 9);
    script::HoldKey(KeyZ, 20, 22);
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(script::FlipCount(), 0);
    auto waits = EventsOf(script::Trace(), Op::WaitForInput);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].x, 20);
    EXPECT_TRUE(script::Ended());
}

// Caps Lock and the input-mode keys do not end the final wait.
TEST_F(ShellTest, FinalWaitIgnoresCapsLockAndInputModeKeys) {
    script::HoldKey(KeyEscape, 0, 0);
    script::HoldKey(KeyCapsLock, 3, 3);
    script::HoldKey(KeyKana, 4, 4);
    script::HoldKey(KeyKanji, 5, 5);
    script::HoldKey(KeySpace, 8, 8);
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(EventsOf(script::Trace(), Op::WaitForInput).at(0).x, 8);
}

// A closed window ends the loop at the next exit test; the final wait
// returns at once.
TEST_F(ShellTest, ClosedWindowEndsTheLoopAndSkipsTheWait) {
    script::CloseWindowAtFrame(3);
    EXPECT_EQ(GameMain(), 0);
    auto waits = EventsOf(script::Trace(), Op::WaitForInput);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].x, script::FlipCount());
    EXPECT_TRUE(script::Ended());
}

// A pass in a scene without a step presents the cleared buffer and changes
// nothing but the keys and the elapsed seconds.
TEST_F(ShellTest, PassInSceneTwoPresentsTheClearedBufferOnly) {
    currentScene = 2;
    playState.clockOriginMs = 0;
    script::SetClockMilliseconds(4500);
    keyState.keys[KeyEnter] = 1;
    script::HoldKey(KeyDown, 0, 0);
    PlayState before = playState;
    EXPECT_EQ(DispatcherPass(), 0);
    EXPECT_EQ(currentScene, 2);
    EXPECT_EQ(script::FlipCount(), 1);
    EXPECT_TRUE(script::FrameEvents(0).empty());  // nothing drawn before the flip
    auto pending = script::PendingEvents();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].op, Op::Clear);
    EXPECT_EQ(keyState.previousEnter, 1);  // copied before the read
    EXPECT_EQ(keyState.keys[KeyEnter], 0);
    EXPECT_EQ(keyState.keys[KeyDown], 1);
    EXPECT_EQ(playState.elapsedSeconds, 4);
    before.elapsedSeconds = playState.elapsedSeconds;
    EXPECT_EQ(std::memcmp(&before, &playState, sizeof before), 0);
}

// Escape read by the pass ends the program at its exit test, after the
// frame was presented.
TEST_F(ShellTest, PassEndsOnEscapeReadDuringTheScene) {
    currentScene = 2;
    script::HoldKey(KeyEscape, 0, 0);
    EXPECT_EQ(DispatcherPass(), 1);  // held at the start: ends before the read
    EXPECT_EQ(script::FlipCount(), 0);
}

// An Enter press that left one screen is copied into previousEnter by the
// next pass, so the next screen does not see it as a press.
TEST_F(ShellTest, EnterHeldAcrossScreensDoesNotCountAgain) {
    currentScene = 2;
    keyState.keys[KeyEnter] = 1;  // the press that left the screen
    keyState.previousEnter = 0;
    script::HoldKey(KeyEnter, 0, 1);
    ASSERT_EQ(DispatcherPass(), 0);
    EXPECT_FALSE(IsEnterPressed());
    // Released on frame 2 and pressed again on frame 3: a new press.
    script::HoldKey(KeyEnter, 3, 3);
    ASSERT_EQ(DispatcherPass(), 0);
    ASSERT_EQ(DispatcherPass(), 0);
    EXPECT_FALSE(IsEnterPressed());  // frame 2: up
    ASSERT_EQ(DispatcherPass(), 0);
    EXPECT_TRUE(IsEnterPressed());  // frame 3: down again after a release
}

TEST_F(ShellTest, KeyPressRules) {
    struct Case {
        unsigned char key;
        unsigned char previous;
        int pressed;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        keyState.keys[KeyEnter] = keyState.keys[KeyUp] = keyState.keys[KeyDown] = c.key;
        keyState.previousEnter = keyState.previousUp = keyState.previousDown = c.previous;
        EXPECT_EQ(IsEnterPressed(), c.pressed);
        EXPECT_EQ(IsUpPressed(), c.pressed);
        EXPECT_EQ(IsDownPressed(), c.pressed);
    }
}

class PlayStateTest : public ScenarioTest {};

TEST_F(PlayStateTest, LifeIconsFollowTheMisses) {
    struct Case {
        int misses;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {0, "素材\\ki.png", "素材\\ki.png"},
        {1, "素材\\miss_ki.png", "素材\\ki.png"},
        {2, "素材\\miss_ki.png", "素材\\miss_ki.png"},
    };
    for (const Case& c : cases) {
        playState.misses = c.misses;
        EXPECT_EQ(ReloadLifeIcons(), 1);
        DrawImageAt(400, 0, playState.lifeIcon1, 1);
        DrawImageAt(500, 0, playState.lifeIcon2, 1);
        auto draws = EventsOf(script::Trace(), Op::DrawImage);
        ASSERT_GE(draws.size(), 2u);
        EXPECT_EQ(draws[draws.size() - 2].file, c.first) << c.misses;
        EXPECT_EQ(draws.back().file, c.second) << c.misses;
    }
    // Each file was loaded once and its handle kept.
    EXPECT_EQ(CountFileEvents(script::Trace(), Op::LoadImage, "素材\\ki.png"), 1);
    EXPECT_EQ(CountFileEvents(script::Trace(), Op::LoadImage, "素材\\miss_ki.png"), 1);
}

TEST_F(PlayStateTest, FailedLostLifePictureIsRetriedAtTheNextMiss) {
    script::RemoveFile("素材/miss_ki.png");
    playState.misses = 0;
    ASSERT_EQ(ReloadLifeIcons(), 1);
    int life = playState.lifeIcon2;
    playState.misses = 1;
    EXPECT_EQ(ReloadLifeIcons(), 0);
    EXPECT_EQ(playState.lifeIcon1, -1);
    EXPECT_EQ(playState.lifeIcon2, life);  // the second icon keeps its picture
    script::WriteGameFiles();  // the file is back
    playState.misses = 2;
    EXPECT_EQ(ReloadLifeIcons(), 1);
    EXPECT_NE(playState.lifeIcon1, -1);
    EXPECT_EQ(playState.lifeIcon1, playState.lifeIcon2);
    EXPECT_EQ(CountFileEvents(script::Trace(), Op::LoadImage, "素材\\miss_ki.png"), 2);
}

TEST_F(PlayStateTest, ResetTwiceEqualsOnceAndKeepsTheCarriedFields) {
    ASSERT_EQ(ReloadLifeIcons(), 1);
    // A game in the middle: items on the field, effects, a lost life.
    playState = PlayState{7, 2, 5, 0, Top, 1, 0, 12, 3000, 40, 17, 7, 25, 1, -1, -1};
    itemGrid.cells[1][7] = ItemCell{1, 250, 1, Salad, 42};
    itemGrid.cells[2][3] = ItemCell{0, 600, 0, Steak, 41};
    patternBuffer.entries[0][4] = PatternEntry{43, Injection};

    ResetPlay();
    PlayState once = playState;
    ItemGrid gridOnce = itemGrid;
    ResetPlay();
    EXPECT_EQ(std::memcmp(&once, &playState, sizeof once), 0);
    EXPECT_EQ(std::memcmp(&gridOnce, &itemGrid, sizeof gridOnce), 0);

    EXPECT_EQ(playState.weight, 0);
    EXPECT_EQ(playState.misses, 0);
    EXPECT_EQ(playState.speed, 3);
    EXPECT_EQ(playState.laneY, Middle);
    EXPECT_EQ(playState.mushroomActive, 0);
    EXPECT_EQ(playState.effectStartSecond, 0);
    EXPECT_EQ(playState.clockOriginMs, 0);
    EXPECT_EQ(playState.elapsedSeconds, 0);
    EXPECT_EQ(playState.highScore, 0);
    EXPECT_NE(playState.lifeIcon1, -1);
    EXPECT_EQ(playState.lifeIcon1, playState.lifeIcon2);
    // Carried to the next game.
    EXPECT_EQ(playState.spawnCountdown, 17);
    EXPECT_EQ(playState.nextSlot, 7);
    EXPECT_EQ(playState.newRecord, 1);
    EXPECT_EQ(itemGrid.cells[1][7].kind, Salad);
    EXPECT_EQ(itemGrid.cells[1][7].picture, 42);
    EXPECT_EQ(patternBuffer.entries[0][4].kind, Injection);
    for (const auto& lane : itemGrid.cells) {
        for (const auto& cell : lane) {
            EXPECT_EQ(cell.active, 0);
            EXPECT_EQ(cell.x, 600);
            EXPECT_EQ(cell.judged, 0);
        }
    }
}

TEST_F(PlayStateTest, StartValues) {
    EXPECT_EQ(playState.speed, 3);
    EXPECT_EQ(playState.laneY, 210);
    EXPECT_EQ(playState.nextSlot, 0);
    EXPECT_EQ(playState.spawnCountdown, 0);
    for (const auto& lane : itemGrid.cells) {
        for (const auto& cell : lane) {
            EXPECT_EQ(cell.x, 600);
            EXPECT_EQ(cell.kind, None);
            EXPECT_EQ(cell.active, 0);
        }
    }
    EXPECT_EQ(currentScene, Title);
    EXPECT_EQ(titleMusicStarted, 0);
}

}  // namespace
