// The item field, its spawns: the first game's first spawn and the pattern
// it loads, the interval of each speed, and a game left half way through a
// pattern, driven frame by frame on the scripted platform.
#include <vector>

#include "play/item_patterns.h"
#include "play/items.h"
#include "play/play_state.h"
#include "tests/scenario/play_support.h"

namespace {

using script::Op;

// The first game after program start: the first frame only counts down, the
// second spawns slot 0 and loads a pattern into slots 0-4.
TEST_F(PlayItemsTest, FirstGameSpawnsSlotZeroOnItsSecondFrame) {
    script::SetCalendarSeconds(0);  // pattern 2
    ASSERT_EQ(playState.spawnCountdown, 0);
    ASSERT_EQ(playState.nextSlot, 0);

    auto first = Frame();
    EXPECT_EQ(playState.spawnCountdown, -1);
    EXPECT_EQ(playState.nextSlot, 0);
    EXPECT_TRUE(EventsOf(first, Op::DrawStretched).empty());
    for (int lane = 0; lane < LaneCount; ++lane) {
        EXPECT_EQ(itemGrid.cells[lane][0].kind, None);
    }

    auto second = Frame();
    EXPECT_EQ(playState.spawnCountdown, 49);
    EXPECT_EQ(playState.nextSlot, 1);
    for (int lane = 0; lane < LaneCount; ++lane) {
        EXPECT_EQ(itemGrid.cells[lane][0].active, 1);
        EXPECT_EQ(itemGrid.cells[lane][0].x, 597);
        for (int slot = 0; slot < 5; ++slot) {
            EXPECT_EQ(itemGrid.cells[lane][slot].kind, patternTable[2][lane][slot]);
        }
        for (int slot = 1; slot < SlotCount; ++slot) {
            EXPECT_EQ(itemGrid.cells[lane][slot].active, 0);
        }
    }
    // Pattern 2 opens with a steak in the bottom lane alone.
    auto draws = EventsOf(second, Op::DrawStretched);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].file, SteakFile);
    EXPECT_EQ(draws[0].x, 597);
    EXPECT_EQ(draws[0].y, 350);
    EXPECT_EQ(draws[0].x2, 672);
    EXPECT_EQ(draws[0].y2, 425);
    EXPECT_EQ(draws[0].transparent, 1);
}

// Frames from one spawn to the next, by speed.
TEST_F(PlayItemsTest, SpawnsComeAtTheIntervalOfTheSpeed) {
    struct Case {
        int speed;
        int interval;
    };
    const Case cases[] = {
        {3, 51},  {4, 51},  {5, 41},  {6, 41},  {7, 41},  {8, 31},
        {9, 31},  {10, 21}, {11, 21}, {12, 11}, {13, 11}, {40, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        ResetPlay();
        playState.speed = c.speed;
        playState.laneY = Top;
        std::vector<int> spawnFrames;
        for (int frame = 0; frame < 600; ++frame) {
            int before = playState.nextSlot;
            UpdateItems();
            if (playState.nextSlot != before) {
                spawnFrames.push_back(frame);
            }
        }
        ASSERT_GE(spawnFrames.size(), 3u);
        for (size_t i = 1; i < spawnFrames.size(); ++i) {
            EXPECT_EQ(spawnFrames[i] - spawnFrames[i - 1], c.interval);
        }
        EXPECT_EQ(SpawnInterval(c.speed), c.interval - 1);
    }
}

// A game left at slot 7 goes on with slots 7, 8 and 9 and their old kinds,
// then loads a new pattern into slots 0-4.
TEST_F(PlayItemsTest, GameLeftAtSlotSevenFinishesItsHalfFirst) {
    script::SetCalendarSeconds(2);  // pattern 0 among 3
    playState.nextSlot = 5;
    LoadPattern();
    ResetPlay();
    playState.nextSlot = 7;
    playState.spawnCountdown = 5;
    playState.laneY = Top;
    script::SetCalendarSeconds(0);  // pattern 2 from now on
    std::vector<int> spawned;
    for (int frame = 0; frame < 6 + 3 * 51 + 1; ++frame) {
        int slot = playState.nextSlot;
        UpdateItems();
        if (playState.nextSlot != slot) {
            spawned.push_back(slot);
            for (int lane = 0; lane < LaneCount; ++lane) {
                const ItemCell& cell = itemGrid.cells[lane][slot];
                int pattern = slot >= 5 ? 0 : 2;
                EXPECT_EQ(cell.kind, patternTable[pattern][lane][slot % 5]) << slot;
            }
        }
    }
    EXPECT_EQ(spawned, (std::vector<int>{7, 8, 9, 0}));
    for (int lane = 0; lane < LaneCount; ++lane) {
        for (int slot = 0; slot < 5; ++slot) {
            EXPECT_EQ(itemGrid.cells[lane][slot].kind, patternTable[2][lane][slot]);
        }
    }
}

}  // namespace
