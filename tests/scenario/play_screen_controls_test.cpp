// The play screen, the player's control: speed steps by weight, shown from
// the next frame, and the lanes that Up and Down move the player between,
// played on the scripted platform.
#include <string>
#include <vector>

#include "common/key_state.h"
#include "platform/platform.h"
#include "play/play_screen.h"
#include "play/play_state.h"
#include "tests/scenario/play_support.h"

namespace {

using script::Op;

// Speed 3 up to 10 kg, 4 from 11 kg, shown from the frame after the step;
// at most one step a frame.
TEST_F(PlayScreenTest, SpeedStepsShowFromTheNextFrame) {
    struct Case {
        int weight;
        std::vector<std::string> speedTexts;  // frames 0 to 3 of play
        int speed;
    };
    const Case cases[] = {
        {10, {"スピード：＋3", "スピード：＋3", "スピード：＋3", "スピード：＋3"}, 3},
        {11, {"スピード：＋3", "スピード：＋4", "スピード：＋4", "スピード：＋4"}, 4},
        {25, {"スピード：＋3", "スピード：＋4", "スピード：＋5", "スピード：＋5"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        EXPECT_EXIT(
            {
                playState.weight = c.weight;
                script::HoldKey(KeyEscape, FirstPlayFrame + 4, FirstPlayFrame + 4);
                bool ok = RunPlaySession() == 1 && playState.speed == c.speed;
                for (int i = 0; i < 4; ++i) {
                    auto texts = TextsOf(script::FrameEvents(FirstPlayFrame + i));
                    ok = ok && texts.size() == 2 && texts[1] == c.speedTexts[static_cast<size_t>(i)];
                }
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(PlayScreenTest, SpeedStepThreshold) {
    int threshold = 10;
    std::vector<int> speeds;
    for (int weight = 0; weight <= 32; ++weight) {
        playState.weight = weight;
        TakeSpeedStep(&threshold);
        speeds.push_back(playState.speed);
    }
    EXPECT_EQ(speeds[10], 3);
    EXPECT_EQ(speeds[11], 4);
    EXPECT_EQ(speeds[20], 4);
    EXPECT_EQ(speeds[21], 5);
    EXPECT_EQ(speeds[30], 5);
    EXPECT_EQ(speeds[31], 6);
    EXPECT_EQ(threshold, 40);
}

// The lane after this frame's presses, by the lane before.
TEST_F(PlayScreenTest, LaneTable) {
    struct Case {
        int before;
        int up;
        int down;
        int after;
    };
    const Case cases[] = {
        {Top, 0, 0, Top},       {Top, 1, 0, Top},       {Top, 0, 1, Middle},    {Top, 1, 1, Middle},
        {Middle, 0, 0, Middle}, {Middle, 1, 0, Top},    {Middle, 0, 1, Bottom}, {Middle, 1, 1, Middle},
        {Bottom, 0, 0, Bottom}, {Bottom, 1, 0, Middle}, {Bottom, 0, 1, Bottom}, {Bottom, 1, 1, Bottom},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LaneAfterPresses(c.before, c.up, c.down), c.after)
            << c.before << " up " << c.up << " down " << c.down;
    }
}

// Lane control in play: a held key moves one lane; a key held through the
// intro counts on the first frame, one pressed and released within it does
// not; Up and Down together from the top leave the middle lane.
TEST_F(PlayScreenTest, LaneControlInPlay) {
    struct Key {
        int code;
        int from;
        int to;
    };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::vector<int> lanes;  // laneY drawn in play frames 0, 1, 2, ...
    };
    const int f = FirstPlayFrame;
    const Case cases[] = {
        {"tap within the intro", {{KeyUp, 10, 20}}, {210, 210, 210}},
        {"held from the intro", {{KeyUp, 30, f + 5}}, {70, 70, 70, 70, 70, 70, 70}},
        {"held Up from the bottom", {{KeyDown, f, f}, {KeyUp, f + 2, f + 8}}, {350, 350, 210, 210, 210, 210}},
        {"Up then Down", {{KeyUp, f, f}, {KeyDown, f + 2, f + 2}, {KeyDown, f + 4, f + 4}},
         {70, 70, 210, 210, 350, 350}},
        {"both from the top", {{KeyUp, f, f}, {KeyUp, f + 2, f + 2}, {KeyDown, f + 2, f + 2}},
         {70, 70, 210}},
        {"both from the middle", {{KeyUp, f, f}, {KeyDown, f, f}}, {210, 210}},
        {"both from the bottom", {{KeyDown, f, f}, {KeyUp, f + 2, f + 2}, {KeyDown, f + 2, f + 2}},
         {350, 350, 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                for (const Key& key : c.keys) {
                    script::HoldKey(key.code, key.from, key.to);
                }
                const int frames = static_cast<int>(c.lanes.size());
                script::HoldKey(KeyEscape, f + frames, f + frames);
                bool ok = RunPlaySession() == 1;
                for (int i = 0; i < frames; ++i) {
                    auto player = EventsOf(script::FrameEvents(f + i), Op::DrawStretched);
                    ok = ok && !player.empty() && player.back().y == c.lanes[static_cast<size_t>(i)];
                }
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
