// A long scripted run: thousands of games with random key timelines, the
// field and the lane logic driven frame by frame, holding the invariants.
#include <random>
#include <vector>

#include "common/game_assets.h"
#include "common/key_state.h"
#include "common/scenes.h"
#include "platform/platform.h"
#include "play/items.h"
#include "play/play_screen.h"
#include "play/play_state.h"
#include "play/play_step.h"
#include "tests/scenario/scenario.h"

namespace {

class PlaySoakTest : public ScenarioTest {};

// The invariants that hold between frames; returns false on the first break.
bool InvariantsHold(int* failures) {
    for (const auto& lane : itemGrid.cells) {
        for (const auto& cell : lane) {
            if (cell.active == 0 && (cell.x != ItemStartX || cell.judged != 0)) {
                ++*failures;
                return false;
            }
            if (cell.active == 1 && (cell.x <= LeaveX || cell.x >= ItemStartX)) {
                ++*failures;
                return false;
            }
        }
    }
    if (playState.mushroomActive + playState.injectionActive > 1 || playState.nextSlot < 0 ||
        playState.nextSlot > 9) {
        ++*failures;
        return false;
    }
    return true;
}

// Games played one after another, each frame as the play screen runs it:
// UpdateItems, the speed step, the lane by this frame's presses. Half the
// games press keys at random; the other half chase steaks and dodge salads,
// so that the speed climbs far. Pictures and sounds are handles the scripted
// platform never issued: they draw and play nothing, so the trace stays small.
TEST_F(PlaySoakTest, TenThousandGamesHoldTheInvariants) {
    gameAssets.steakPicture = 9001;
    gameAssets.poisonMushroomPicture = 9003;
    gameAssets.saladPicture = 9005;
    gameAssets.injectionPicture = 9009;
    gameAssets.getSteakSound = 9101;
    gameAssets.lostSteakSound = 9102;
    gameAssets.getSaladSound = 9103;
    ASSERT_EQ(ReloadLifeIcons(), 1);

    std::mt19937 random(20240611u);
    long long calendar = 1700000000;
    int clockMs = 0;
    const int games = 10000;
    const int frameCap = 4000;
    int failures = 0;
    long long frames = 0;
    int gamesOver = 0;
    int fastestSpeed = 0;
    bool sawMushroom = false;
    bool sawInjection = false;

    for (int game = 0; game < games && failures == 0; ++game) {
        ResetPlay();
        const bool chaser = game % 2 == 1;
        int threshold = 10;
        int previousMisses = 0;
        unsigned char up = 0;
        unsigned char down = 0;
        for (int frame = 0; frame < frameCap; ++frame) {
            // Time: a refresh, now and then a stay in the background.
            clockMs += 16 + static_cast<int>(random() % 2);
            if (random() % 500 == 0) {
                clockMs += static_cast<int>(random() % 40000);
            }
            script::SetClockMilliseconds(clockMs);
            if (random() % 60 == 0) {
                // Mostly the next second; now and then any calendar time at all.
                calendar = random() % 8 == 0 ? static_cast<long long>(random()) * 3 : calendar + 1;
                script::SetCalendarSeconds(calendar);
            }

            UpdateItems();
            TakeSpeedStep(&threshold);

            // This frame's keys.
            unsigned char newUp;
            unsigned char newDown;
            if (chaser) {
                int target = playState.laneY;
                int nearest = 1 << 30;
                for (int lane = 0; lane < LaneCount; ++lane) {
                    for (const auto& cell : itemGrid.cells[lane]) {
                        if (cell.active == 1 && cell.judged == 0 && cell.kind == Steak && cell.x > 100 &&
                            cell.x < nearest) {
                            nearest = cell.x;
                            target = laneYs[lane];
                        }
                    }
                }
                newUp = (target < playState.laneY && up == 0) ? 1 : 0;
                newDown = (target > playState.laneY && down == 0) ? 1 : 0;
                if (random() % 10 == 0) {
                    newUp = static_cast<unsigned char>(random() % 2);
                }
            } else {
                newUp = random() % 4 == 0 ? static_cast<unsigned char>(1 - up) : up;
                newDown = random() % 4 == 0 ? static_cast<unsigned char>(1 - down) : down;
            }
            int upPressed = newUp == 1 && up != 1;
            int downPressed = newDown == 1 && down != 1;
            playState.laneY = LaneAfterPresses(playState.laneY, upPressed, downPressed);
            up = newUp;
            down = newDown;
            ++frames;

            if (playState.misses < previousMisses) {
                ++failures;
            }
            previousMisses = playState.misses;
            if (playState.laneY != Top && playState.laneY != Middle && playState.laneY != Bottom) {
                ++failures;
            }
            sawMushroom = sawMushroom || playState.mushroomActive == 1;
            sawInjection = sawInjection || playState.injectionActive == 1;
            if (playState.speed > fastestSpeed) {
                fastestSpeed = playState.speed;
            }
            if (playState.misses >= 3) {
                ++gamesOver;
                break;
            }
            if (!InvariantsHold(&failures)) {
                break;
            }
        }
        // Between games too (the game-over frame included).
        if (!InvariantsHold(&failures)) {
            ADD_FAILURE() << "game " << game;
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(gamesOver, games * 9 / 10);
    EXPECT_GE(fastestSpeed, 12);  // every row of the spawn table was reached
    EXPECT_TRUE(sawMushroom);
    EXPECT_TRUE(sawInjection);
    EXPECT_GT(frames, 100000);
    RecordProperty("frames", static_cast<int>(frames));
}

// A few whole games through the Play step with random key timelines: each
// ends at the third miss (or the frame cap), is followed by the result, and
// leaves nextSlot and the cells in order for the next one.
TEST_F(PlaySoakTest, WholeGamesThroughThePlayStep) {
    std::mt19937 random(77u);
    const int intro = 68;
    int firstFrame = 0;
    for (int game = 0; game < 12; ++game) {
        SCOPED_TRACE(game);
        // Keys for this game: short random taps of Up and Down after the intro.
        int frame = firstFrame + intro;
        for (int i = 0; i < 200; ++i) {
            frame += 1 + static_cast<int>(random() % 40);
            int key = random() % 2 == 0 ? KeyUp : KeyDown;
            script::HoldKey(key, frame, frame + static_cast<int>(random() % 5));
        }
        script::SetCalendarSeconds(1700000000 + game * 7);
        currentScene = Play;
        PlaySceneStep();
        EXPECT_EQ(currentScene, Result);
        EXPECT_GE(playState.misses, 3);
        int failures = 0;
        EXPECT_TRUE(InvariantsHold(&failures));
        firstFrame = script::FlipCount();
    }
}

}  // namespace
