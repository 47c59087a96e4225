// The item field, its judging: items caught in the player's lane, steaks
// missed in the others, the effects and how long they last, empty cells and
// items too fast to judge, driven frame by frame on the scripted platform.
#include <string>
#include <vector>

#include "play/items.h"
#include "play/play_state.h"
#include "tests/scenario/play_support.h"

namespace {

using script::Op;

const char* const LifeFile = "素材\\ki.png";
const char* const LostLifeFile = "素材\\miss_ki.png";

// The file a picture handle was loaded from, by the trace.
std::string FileOf(int handle) {
    for (const auto& event : script::Trace()) {
        if (event.op == Op::LoadImage && event.handle == handle) {
            return event.file;
        }
    }
    return "";
}

// A steak in the player's lane is caught on the first frame at x <= 100:
// one kilogram, one sound, and it vanishes at once.
TEST_F(PlayItemsTest, SteakInThePlayersLaneIsCaughtOnceAtOneHundred) {
    ItemCell& cell = Place(1, 3, Steak, 106);
    auto above = Frame();
    EXPECT_EQ(cell.x, 103);
    EXPECT_EQ(playState.weight, 0);
    EXPECT_EQ(EventsOf(above, Op::DrawStretched).size(), 1u);

    auto catchFrame = Frame();
    EXPECT_EQ(playState.weight, 1);
    EXPECT_EQ(CountFileEvents(catchFrame, Op::PlaySound, GetSteak), 1);
    EXPECT_EQ(EventsOf(catchFrame, Op::PlaySound)[0].mode, PlayModeOnce);
    EXPECT_TRUE(EventsOf(catchFrame, Op::DrawStretched).empty());  // caught: not drawn
    EXPECT_EQ(cell.active, 0);
    EXPECT_EQ(cell.x, 600);
    EXPECT_EQ(cell.judged, 0);

    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(EventsOf(Frame(), Op::PlaySound).empty());
    }
    EXPECT_EQ(playState.weight, 1);
    EXPECT_EQ(playState.misses, 0);
}

// A steak passing in another lane costs a miss, plays the lost-steak sound
// and switches a life icon; it scrolls on, drawn, and leaves at -100.
TEST_F(PlayItemsTest, SteakInAnotherLaneCostsAMissThenScrollsOff) {
    playState.laneY = Top;
    for (int miss = 1; miss <= 2; ++miss) {
        SCOPED_TRACE(miss);
        ItemCell& cell = Place(1, miss, Steak, 103);
        auto passFrame = Frame();
        EXPECT_EQ(playState.misses, miss);
        EXPECT_EQ(CountFileEvents(passFrame, Op::PlaySound, LostSteak), 1);
        EXPECT_EQ(EventsOf(passFrame, Op::PlaySound).size(), 1u);
        EXPECT_EQ(cell.judged, 1);
        EXPECT_EQ(cell.active, 1);
        EXPECT_EQ(FileOf(playState.lifeIcon1), LostLifeFile);
        EXPECT_EQ(FileOf(playState.lifeIcon2), miss >= 2 ? LostLifeFile : LifeFile);
        auto draws = EventsOf(passFrame, Op::DrawStretched);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].x, 100);
        EXPECT_EQ(draws[0].y, 210);

        // 100, 97, ..., -98 drawn; at -101 it has left the field.
        int lastDrawnX = 100;
        int frames = 0;
        while (cell.active == 1) {
            auto events = Frame();
            ++frames;
            EXPECT_TRUE(EventsOf(events, Op::PlaySound).empty());
            auto moved = EventsOf(events, Op::DrawStretched);
            if (!moved.empty()) {
                lastDrawnX = moved[0].x;
            }
        }
        EXPECT_EQ(frames, 67);
        EXPECT_EQ(lastDrawnX, -98);
        EXPECT_EQ(cell.x, 600);
        EXPECT_EQ(cell.judged, 0);
        EXPECT_EQ(playState.misses, miss);
    }
}

// Catching each kind, with and without the effects.
TEST_F(PlayItemsTest, CatchingEachKind) {
    struct Case {
        const char* name;
        int kind;
        int mushroom;
        int injection;
        int weight;
        int misses;
        const char* sound;  // nullptr: silent
    };
    const Case cases[] = {
        {"steak", Steak, 0, 0, 1, 0, GetSteak},
        {"steak with the injection", Steak, 0, 1, 2, 0, GetSteak},
        {"steak with the mushroom", Steak, 1, 0, 1, 0, GetSteak},
        {"salad", Salad, 0, 0, 0, 1, GetSalad},
        {"salad with the mushroom", Salad, 1, 0, 0, 0, nullptr},
        {"salad with the injection", Salad, 0, 1, 0, 1, GetSalad},
        {"mushroom", PoisonMushroom, 0, 1, 0, 0, nullptr},
        {"injection", Injection, 1, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetPlay();
        playState.mushroomActive = c.mushroom;
        playState.injectionActive = c.injection;
        ItemCell& cell = Place(1, 4, c.kind, 101);
        auto events = Frame();
        EXPECT_EQ(cell.active, 0);
        EXPECT_EQ(cell.x, 600);
        EXPECT_EQ(playState.weight, c.weight);
        EXPECT_EQ(playState.misses, c.misses);
        auto sounds = EventsOf(events, Op::PlaySound);
        if (c.sound == nullptr) {
            EXPECT_TRUE(sounds.empty());
        } else {
            ASSERT_EQ(sounds.size(), 1u);
            EXPECT_EQ(sounds[0].file, c.sound);
        }
        if (c.kind == PoisonMushroom) {
            EXPECT_EQ(playState.mushroomActive, 1);
            EXPECT_EQ(playState.injectionActive, 0);
        }
        if (c.kind == Injection) {
            EXPECT_EQ(playState.mushroomActive, 0);
            EXPECT_EQ(playState.injectionActive, 1);
        }
        EXPECT_LE(playState.mushroomActive + playState.injectionActive, 1);
    }
}

// A steak passing in another lane costs a miss even while the mushroom lasts.
TEST_F(PlayItemsTest, MushroomDoesNotSpareAPassingSteak) {
    playState.mushroomActive = 1;
    playState.laneY = Bottom;
    Place(0, 2, Steak, 100);
    Frame();
    EXPECT_EQ(playState.misses, 1);
}

// An effect picked up at 12.9 s ends on the first frame at 42 s, whole
// seconds compared; picking it up again restarts the 30 seconds.
TEST_F(PlayItemsTest, EffectEndsWhenTheWholeSecondsHaveAdvancedByThirty) {
    for (int kind : {PoisonMushroom, Injection}) {
        SCOPED_TRACE(kind);
        ResetPlay();
        int* active = kind == PoisonMushroom ? &playState.mushroomActive : &playState.injectionActive;
        script::SetClockMilliseconds(12900);
        Place(1, 0, kind, 100);
        Frame();
        ASSERT_EQ(*active, 1);
        EXPECT_EQ(playState.effectStartSecond, 12);
        script::SetClockMilliseconds(41999);
        Frame();
        EXPECT_EQ(*active, 1);
        script::SetClockMilliseconds(42000);
        Frame();
        EXPECT_EQ(*active, 0);
        EXPECT_EQ(playState.effectStartSecond, 0);

        // Picked up again at 50.5 s and once more at 70.2 s: lasts until 100 s.
        script::SetClockMilliseconds(50500);
        Place(1, 0, kind, 100);
        Frame();
        script::SetClockMilliseconds(70200);
        Place(1, 0, kind, 100);
        Frame();
        EXPECT_EQ(playState.effectStartSecond, 70);
        script::SetClockMilliseconds(99999);
        Frame();
        EXPECT_EQ(*active, 1);
        script::SetClockMilliseconds(100000);
        Frame();
        EXPECT_EQ(*active, 0);
    }
}

// An empty cell never costs: undecided while the player stays in its lane,
// judged without a miss once the player leaves it.
TEST_F(PlayItemsTest, EmptyCellNeverCosts) {
    ItemCell& cell = Place(1, 6, None, 103);
    for (int i = 0; i < 20; ++i) {
        auto events = Frame();
        EXPECT_TRUE(EventsOf(events, Op::DrawStretched).empty());
        EXPECT_TRUE(EventsOf(events, Op::PlaySound).empty());
    }
    EXPECT_EQ(cell.active, 1);
    EXPECT_EQ(cell.judged, 0);
    EXPECT_EQ(cell.x, 43);
    playState.laneY = Top;
    Frame();
    EXPECT_EQ(cell.judged, 1);
    while (cell.active == 1) {
        EXPECT_TRUE(EventsOf(Frame(), Op::PlaySound).empty());
    }
    EXPECT_EQ(playState.misses, 0);
    EXPECT_EQ(playState.weight, 0);
}

// A steak passing in one lane and a salad caught in the player's lane cost
// two misses in one frame, past 3 on the game's last frame.
TEST_F(PlayItemsTest, TwoMissesInOneFrame) {
    playState.misses = 2;
    Place(0, 1, Steak, 101);
    Place(1, 1, Salad, 101);
    auto events = Frame();
    EXPECT_EQ(playState.misses, 4);
    auto sounds = EventsOf(events, Op::PlaySound);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].file, LostSteak);  // Top is judged before Middle
    EXPECT_EQ(sounds[1].file, GetSalad);
}

// Above 200 pixels a frame an item can jump past the judging line and leave
// without being caught or judged.
TEST_F(PlayItemsTest, VeryFastItemLeavesWithoutJudgement) {
    playState.speed = 250;
    ItemCell& cell = Place(1, 2, Steak, 150);
    auto events = Frame();
    EXPECT_EQ(cell.active, 0);
    EXPECT_EQ(cell.x, 600);
    EXPECT_EQ(playState.weight, 0);
    EXPECT_EQ(playState.misses, 0);
    EXPECT_TRUE(EventsOf(events, Op::PlaySound).empty());
}

TEST_F(PlayItemsTest, UnknownKindDoesNothing) {
    PlayState before = playState;
    size_t events = script::Trace().size();
    ApplyItem(2);
    ApplyItem(None);
    EXPECT_EQ(playState.weight, before.weight);
    EXPECT_EQ(playState.misses, before.misses);
    EXPECT_EQ(playState.mushroomActive, 0);
    EXPECT_EQ(playState.injectionActive, 0);
    EXPECT_EQ(script::Trace().size(), events);
}

}  // namespace
