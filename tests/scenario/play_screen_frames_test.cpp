// The play screen, its frames: the READY/GO intro, the first frame of play
// back to front, the player's picture for each effect, and the screen's own
// font and pictures made once, played on the scripted platform.
#include <string>
#include <vector>

#include "platform/platform.h"
#include "play/play_screen.h"
#include "play/play_state.h"
#include "tests/scenario/play_support.h"

namespace {

using script::Op;

const char* const Ready = "～　R E A D Y　～";
const char* const Go = "G O ！";
const unsigned int Red = 0xFF0000;
const unsigned int Blue = 0x0000FF;

// The three backdrop draws every frame of the screen starts with.
void ExpectField(const std::vector<script::Event>& events) {
    auto pictures = EventsOf(events, Op::DrawImage);
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].file, "素材\\back.png");
    EXPECT_EQ(pictures[0].x, 0);
    EXPECT_EQ(pictures[0].y, 0);
    EXPECT_EQ(pictures[0].transparent, 0);
    EXPECT_EQ(pictures[1].file, "素材\\ki.png");
    EXPECT_EQ(pictures[1].x, 400);
    EXPECT_EQ(pictures[1].y, 0);
    EXPECT_EQ(pictures[1].transparent, 1);
    EXPECT_EQ(pictures[2].file, "素材\\ki.png");
    EXPECT_EQ(pictures[2].x, 500);
    EXPECT_EQ(pictures[2].y, 0);
    EXPECT_EQ(pictures[2].transparent, 1);
}

// The intro draws READY at y 0, 3, ..., 198, holds 1000 ms, shows GO at
// (300, 201) for 1000 ms; Escape held at the first frame after it returns 1
// before anything of play is drawn.
TEST_F(PlayScreenTest, IntroThenEscapeAtTheFirstFrame) {
    script::HoldKey(KeyEscape, FirstPlayFrame, FirstPlayFrame);
    EXPECT_EQ(RunPlaySession(), 1);
    ASSERT_EQ(script::FlipCount(), FirstPlayFrame);

    for (int frame = 0; frame < 67; ++frame) {
        SCOPED_TRACE(frame);
        auto events = script::FrameEvents(frame);
        if (frame == 0) {
            // The screen's own font and pictures come first.
            auto fonts = EventsOf(events, Op::CreateFont);
            ASSERT_EQ(fonts.size(), 1u);
            EXPECT_EQ(fonts[0].face, "メイリオ");
            EXPECT_EQ(fonts[0].size, 20);
            EXPECT_EQ(fonts[0].antialiased, 1);
            // Before them stand the loads of the test's own set-up.
            size_t font = 0;
            while (events[font].op != Op::CreateFont) {
                ++font;
            }
            events.erase(events.begin(), events.begin() + static_cast<long>(font) + 1);
            std::vector<std::string> loads;
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(events[i].op, Op::LoadImage);
                loads.push_back(events[i].file);
            }
            EXPECT_EQ(loads, (std::vector<std::string>{"素材\\main.png", "素材\\main_kinoko.png",
                                                       "素材\\main_chuusya.png"}));
            events.erase(events.begin(), events.begin() + 3);
        }
        ASSERT_EQ(events.size(), 5u);
        EXPECT_EQ(events[0].op, Op::Clear);
        ExpectField(events);
        const auto& text = events[4];
        EXPECT_EQ(text.op, Op::DrawText);
        EXPECT_EQ(text.text, Ready);
        EXPECT_EQ(text.x, 120);
        EXPECT_EQ(text.y, 3 * frame);
        EXPECT_EQ(text.color, Red);
        EXPECT_EQ(text.size, 50);
        EXPECT_EQ(text.face, DisplayFace);
    }

    auto go = script::FrameEvents(67);
    ASSERT_EQ(go.size(), 6u);
    EXPECT_EQ(go[0].op, Op::Sleep);  // the last READY frame held
    EXPECT_EQ(go[0].x, 1000);
    EXPECT_EQ(go[1].op, Op::Clear);
    std::vector<script::Event> rest(go.begin() + 1, go.end());
    ExpectField(rest);
    EXPECT_EQ(go[5].op, Op::DrawText);
    EXPECT_EQ(go[5].text, Go);
    EXPECT_EQ(go[5].x, 300);
    EXPECT_EQ(go[5].y, 201);
    EXPECT_EQ(go[5].color, Blue);
    EXPECT_EQ(go[5].size, 50);

    // After GO: the second hold, then Escape before any clear or draw.
    auto pending = script::PendingEvents();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].op, Op::Sleep);
    EXPECT_EQ(pending[0].x, 1000);
    EXPECT_EQ(playState.spawnCountdown, 0);  // nothing moved or spawned
}

// The first frame of play, back to front: the field, the status line, the
// items, the character; the same frame is presented.
TEST_F(PlayScreenTest, FirstFrameOfPlay) {
    script::HoldKey(KeyEscape, FirstPlayFrame + 1, FirstPlayFrame + 1);
    EXPECT_EQ(RunPlaySession(), 1);
    auto events = script::FrameEvents(FirstPlayFrame);
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].op, Op::Sleep);  // the GO hold ends this frame's wait
    events.erase(events.begin());
    EXPECT_EQ(events[0].op, Op::Clear);
    ExpectField(events);
    EXPECT_EQ(events[4].op, Op::DrawText);
    EXPECT_EQ(events[4].text, "体重：＋0ｷﾛ");
    EXPECT_EQ(events[4].x, 10);
    EXPECT_EQ(events[4].y, 10);
    EXPECT_EQ(events[4].color, Red);
    EXPECT_EQ(events[4].face, "メイリオ");
    EXPECT_EQ(events[4].size, 20);
    EXPECT_EQ(events[5].text, "スピード：＋3");
    EXPECT_EQ(events[5].x, 200);
    EXPECT_EQ(events[5].y, 10);
    EXPECT_EQ(events[5].color, Blue);
    EXPECT_EQ(events[6].op, Op::DrawStretched);
    EXPECT_EQ(events[6].file, "素材\\main.png");
    EXPECT_EQ(events[6].x, 0);
    EXPECT_EQ(events[6].y, 210);
    EXPECT_EQ(events[6].x2, 150);
    EXPECT_EQ(events[6].y2, 360);
    EXPECT_EQ(events[6].transparent, 1);
    EXPECT_EQ(playState.spawnCountdown, -1);  // the first frame of the first game only counts down
}

// The player's picture shows the effect that lasts.
TEST_F(PlayScreenTest, PlayerPictureForEachEffect) {
    struct Case {
        int mushroom;
        int injection;
        const char* file;
    };
    const Case cases[] = {
        {0, 0, "素材\\main.png"},
        {1, 0, "素材\\main_kinoko.png"},
        {0, 1, "素材\\main_chuusya.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EXIT(
            {
                playState.mushroomActive = c.mushroom;
                playState.injectionActive = c.injection;
                script::HoldKey(KeyEscape, FirstPlayFrame + 1, FirstPlayFrame + 1);
                RunPlaySession();
                auto player = EventsOf(script::FrameEvents(FirstPlayFrame), Op::DrawStretched);
                std::exit(player.size() == 1 && player[0].file == c.file ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// The font and the player pictures are made on the first call only.
TEST_F(PlayScreenTest, ResourcesAreMadeOnce) {
    script::HoldKey(KeyEscape, FirstPlayFrame, FirstPlayFrame);
    script::HoldKey(KeyEscape, 2 * FirstPlayFrame, 2 * FirstPlayFrame);
    EXPECT_EQ(RunPlaySession(), 1);
    EXPECT_EQ(RunPlaySession(), 1);
    EXPECT_EQ(EventsOf(script::Trace(), Op::CreateFont).size(), 1u);
    EXPECT_EQ(CountFileEvents(script::Trace(), Op::LoadImage, "素材\\main.png"), 1);
    EXPECT_EQ(script::FlipCount(), 2 * FirstPlayFrame);
}

}  // namespace
