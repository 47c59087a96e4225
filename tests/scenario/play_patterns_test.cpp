// The item patterns: the generator, the nine patterns and their copy into
// the grid, played on the scripted platform.
#include <set>
#include <vector>

#include "common/game_assets.h"
#include "play/item_patterns.h"
#include "play/play_state.h"
#include "tests/scenario/scenario.h"

namespace {

class PlayPatternsTest : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        // Stand-ins for the pictures start-up would have loaded.
        gameAssets.steakPicture = 11;
        gameAssets.poisonMushroomPicture = 13;
        gameAssets.saladPicture = 15;
        gameAssets.injectionPicture = 19;
    }
};

int PictureOf(int kind) {
    switch (kind) {
        case Steak:
            return gameAssets.steakPicture;
        case PoisonMushroom:
            return gameAssets.poisonMushroomPicture;
        case Salad:
            return gameAssets.saladPicture;
        case Injection:
            return gameAssets.injectionPicture;
        default:
            return 0;
    }
}

// The pattern whose kinds the buffer holds, or -1.
int PatternInBuffer() {
    for (int p = 0; p < PatternCount; ++p) {
        bool same = true;
        for (int lane = 0; lane < LaneCount; ++lane) {
            for (int column = 0; column < PatternColumns; ++column) {
                same = same && patternBuffer.entries[lane][column].kind == patternTable[p][lane][column];
            }
        }
        if (same) {
            return p;
        }
    }
    return -1;
}

// The pattern whose kinds slots first..first+4 of the grid hold, or -1.
int PatternInGrid(int firstSlot) {
    for (int p = 0; p < PatternCount; ++p) {
        bool same = true;
        for (int lane = 0; lane < LaneCount; ++lane) {
            for (int column = 0; column < PatternColumns; ++column) {
                const ItemCell& cell = itemGrid.cells[lane][firstSlot + column];
                same = same && cell.kind == patternTable[p][lane][column] &&
                       cell.picture == PictureOf(cell.kind);
            }
        }
        if (same) {
            return p;
        }
    }
    return -1;
}

// The library generator written out independently: one draw after seeding.
int ReferenceDraw(long long seconds, int n) {
    unsigned int state = static_cast<unsigned int>(seconds);
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF) % n;
}

// The pattern number by calendar second, as worked out by hand.
TEST_F(PlayPatternsTest, PatternNumberFollowsTheGeneratorFormula) {
    struct Case {
        long long seconds;
        int n;
        int pattern;
    };
    const Case cases[] = {
        {0, 3, 2},           {0, 9, 2},            {1, 3, 2},          {1, 9, 5},
        {2, 3, 0},           {2, 9, 0},            {12345, 3, 0},      {12345, 9, 6},
        {1700000000, 3, 1},  {1700000000, 9, 4},   {4294967295LL, 9, 8},
        {4294967303LL, 9, 7},  // taken modulo 2^32
        {-1, 9, 8},            // likewise: the seed is unsigned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(PatternNumberAt(c.seconds, c.n), c.pattern);
    }
}

TEST_F(PlayPatternsTest, CalendarSecondZeroWritesPatternTwoForThreeAndForNine) {
    for (int n : {3, 9}) {
        SCOPED_TRACE(n);
        script::SetCalendarSeconds(0);
        patternBuffer = {};
        EXPECT_EQ(GeneratePattern(n), 1);
        EXPECT_EQ(PatternInBuffer(), 2);
        for (int lane = 0; lane < LaneCount; ++lane) {
            for (int column = 0; column < PatternColumns; ++column) {
                const PatternEntry& entry = patternBuffer.entries[lane][column];
                EXPECT_EQ(entry.picture, PictureOf(entry.kind));
            }
        }
    }
}

// Below 10 kg only patterns 0-2 occur, from 10 kg all nine; each is the one
// the generator gives for the calendar second.
TEST_F(PlayPatternsTest, WeightChoosesAmongThreeOrNinePatterns) {
    struct Case {
        int weight;
        int n;
    };
    const Case cases[] = {{0, 3}, {9, 3}, {10, 9}, {57, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        playState.weight = c.weight;
        playState.nextSlot = 0;
        std::set<int> seen;
        for (long long second = 1700000000; second < 1700000000 + 300; ++second) {
            script::SetCalendarSeconds(second);
            LoadPattern();
            int pattern = PatternInGrid(0);
            ASSERT_EQ(pattern, ReferenceDraw(second, c.n)) << second;
            seen.insert(pattern);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.n);
        EXPECT_EQ(*seen.rbegin(), c.n - 1);
    }
}

TEST_F(PlayPatternsTest, TwoDrawsInOneCalendarSecondGiveTheSamePattern) {
    script::SetCalendarSeconds(1700000123);
    playState.weight = 25;
    playState.nextSlot = 0;
    LoadPattern();
    playState.nextSlot = 5;
    LoadPattern();
    int first = PatternInGrid(0);
    EXPECT_NE(first, -1);
    EXPECT_EQ(PatternInGrid(5), first);
}

// LoadPattern copies kind and picture into the half due, and only there.
TEST_F(PlayPatternsTest, LoadPatternCopiesIntoTheHalfDueOnly) {
    struct Case {
        int nextSlot;
        int filledFrom;  // -1: nothing copied
    };
    const Case cases[] = {{0, 0}, {5, 5}, {3, -1}, {7, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nextSlot);
        itemGrid = {};
        for (int lane = 0; lane < LaneCount; ++lane) {
            for (int slot = 0; slot < SlotCount; ++slot) {
                itemGrid.cells[lane][slot] = ItemCell{1, 321, 1, Injection, 99};
            }
        }
        patternBuffer = {};
        script::SetCalendarSeconds(0);  // pattern 2
        playState.weight = 0;
        playState.nextSlot = c.nextSlot;
        LoadPattern();
        EXPECT_EQ(PatternInBuffer(), 2);  // generated whatever the slot
        for (int lane = 0; lane < LaneCount; ++lane) {
            for (int slot = 0; slot < SlotCount; ++slot) {
                const ItemCell& cell = itemGrid.cells[lane][slot];
                EXPECT_EQ(cell.active, 1);
                EXPECT_EQ(cell.x, 321);
                EXPECT_EQ(cell.judged, 1);
                bool copied = c.filledFrom >= 0 && slot >= c.filledFrom && slot < c.filledFrom + 5;
                int kind = copied ? patternTable[2][lane][slot - c.filledFrom] : static_cast<int>(Injection);
                EXPECT_EQ(cell.kind, kind) << lane << " " << slot;
                EXPECT_EQ(cell.picture, copied ? PictureOf(kind) : 99) << lane << " " << slot;
            }
        }
    }
}

// A failed picture stops the writing right after its first entry; the rest
// of the buffer keeps the previous pattern, and LoadPattern copies the mix.
TEST_F(PlayPatternsTest, FailedPictureStopsThePatternThere) {
    // Pattern 0 with n 3 (calendar second 2): Top is -, -, Steak, Salad, -.
    ASSERT_EQ(PatternNumberAt(2, 3), 0);
    struct Case {
        int* failed;
        int stopLane;
        int stopColumn;
    };
    const Case cases[] = {
        {&gameAssets.saladPicture, 0, 3},
        {&gameAssets.steakPicture, 0, 2},
    };
    for (const Case& c : cases) {
        int saved = *c.failed;
        *c.failed = -1;
        const PatternEntry old = {77, Injection};
        for (auto& lane : patternBuffer.entries) {
            for (auto& entry : lane) {
                entry = old;
            }
        }
        script::SetCalendarSeconds(2);
        EXPECT_EQ(GeneratePattern(3), 0);
        for (int lane = 0; lane < LaneCount; ++lane) {
            for (int column = 0; column < PatternColumns; ++column) {
                const PatternEntry& entry = patternBuffer.entries[lane][column];
                bool written = lane * PatternColumns + column <= c.stopLane * PatternColumns + c.stopColumn;
                if (written) {
                    int kind = patternTable[0][lane][column];
                    EXPECT_EQ(entry.kind, kind) << lane << " " << column;
                    EXPECT_EQ(entry.picture, PictureOf(kind)) << lane << " " << column;
                } else {
                    EXPECT_EQ(entry.kind, old.kind) << lane << " " << column;
                    EXPECT_EQ(entry.picture, old.picture) << lane << " " << column;
                }
            }
        }
        playState.nextSlot = 0;
        playState.weight = 0;
        LoadPattern();
        EXPECT_EQ(itemGrid.cells[0][c.stopColumn].picture, -1);
        EXPECT_EQ(itemGrid.cells[2][0].kind, Injection);  // the old pattern's entry
        *c.failed = saved;
    }
}

}  // namespace
