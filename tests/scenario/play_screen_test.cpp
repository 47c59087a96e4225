// The play screen and the Play scene step: the READY/GO intro, the frames of
// a game, lane control, speed steps, the player's picture and the game's end,
// played on the scripted platform.
#include <string>
#include <vector>

#include "common/game_assets.h"
#include "common/key_state.h"
#include "common/scenes.h"
#include "platform/common/text_encoding.h"
#include "platform/platform.h"
#include "play/item_patterns.h"
#include "play/items.h"
#include "play/play_screen.h"
#include "play/play_state.h"
#include "play/play_step.h"
#include "shell/dispatcher.h"
#include "tests/scenario/scenario.h"

namespace {

using script::Op;

const char* const Ready = "～　R E A D Y　～";
const char* const Go = "G O ！";
const char* const DisplayFace = "HGP創英ﾌﾟﾚｾﾞﾝｽEB";
const unsigned int Red = 0xFF0000;
const unsigned int Blue = 0x0000FF;
// The intro presents 67 READY frames and one GO frame: play begins at frame 68.
const int FirstPlayFrame = 68;

int Picture(const char* utf8) {
    return LoadImageFile(platform::EncodeCp932(utf8).c_str(), 0);
}

int Sound(const char* utf8) {
    return LoadSoundFile(platform::EncodeCp932(utf8).c_str(), 3, -1);
}

class PlayScreenTest : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        // What start-up and the title screen leave behind.
        gameAssets.backgroundPicture = Picture("素材\\back.png");
        ASSERT_EQ(ReloadLifeIcons(), 1);
        gameAssets.mainMusic = Sound("音楽\\main_back.mp3");
        gameAssets.getSteakSound = Sound("音楽\\get_stake.mp3");
        gameAssets.lostSteakSound = Sound("音楽\\lost_stake.mp3");
        gameAssets.getSaladSound = Sound("音楽\\get_sarada.mp3");
        gameAssets.steakPicture = Picture("素材\\steak.png");
        gameAssets.poisonMushroomPicture = Picture("素材\\dokukinoko.png");
        gameAssets.saladPicture = Picture("素材\\sald.png");
        gameAssets.injectionPicture = Picture("素材\\chuusya.png");
        SetDefaultFontFace(platform::EncodeCp932(DisplayFace).c_str(), -1);
        ResetPlay();
    }

    // Places an item by hand, with no spawn due for a long while.
    static void Place(int lane, int slot, int kind, int x) {
        playState.spawnCountdown = 100000;
        ItemCell& cell = itemGrid.cells[lane][slot];
        cell = ItemCell{1, x, 0, kind, kind == Steak ? gameAssets.steakPicture : gameAssets.saladPicture};
    }
};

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
