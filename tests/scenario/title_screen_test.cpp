// The title screen on its own: the menu cursor, the logo letters and the
// Enter press, played frame by frame on the scripted platform.
#include <string>
#include <vector>

#include "common/key_state.h"
#include "platform/platform.h"
#include "screens/title_screen.h"
#include "tests/scenario/scenario.h"

namespace {

using script::Op;

class TitleScreenTest : public ScenarioTest {};

// The draws of one picture in one presented frame.
std::vector<script::Event> DrawsOf(int frame, const std::string& file) {
    std::vector<script::Event> draws;
    for (const auto& event : EventsOf(script::FrameEvents(frame), Op::DrawImage)) {
        if (event.file == file) {
            draws.push_back(event);
        }
    }
    return draws;
}

// Up and Down presses on the frame of an Enter press: the cursor moves (or
// stays) before the frame is drawn, and that entry is chosen.
TEST_F(TitleScreenTest, CursorMovesWithWrapAroundBeforeTheChoice) {
    struct Case {
        int from;
        bool up;
        bool down;
        int to;
        int code;
    };
    const Case cases[] = {
        {260, true, false, 380, 9},   // Up on "スタート" wraps to "スタッフ"
        {380, false, true, 260, 0},   // Down on "スタッフ" wraps to "スタート"
        {300, true, false, 260, 0},
        {340, true, false, 300, 5},
        {380, true, false, 340, 7},
        {260, false, true, 300, 5},
        {300, false, true, 340, 7},
        {340, false, true, 380, 9},
        {300, true, true, 300, 5},    // both in one frame cancel out
        {260, true, true, 260, 0},
        {380, true, true, 380, 9},
        {340, false, false, 340, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << (c.up ? " up" : "") << (c.down ? " down" : ""));
        const int frame = script::FlipCount();
        keyState.previousUp = keyState.previousDown = keyState.previousEnter = 0;
        titleCursorY = c.from;
        if (c.up) {
            script::HoldKey(KeyUp, frame, frame);
        }
        if (c.down) {
            script::HoldKey(KeyDown, frame, frame);
        }
        script::HoldKey(KeyEnter, frame, frame);
        EXPECT_EQ(RunTitleScreen(), c.code);
        EXPECT_EQ(titleCursorY, c.to);
        EXPECT_EQ(script::FlipCount(), frame + 1);  // the chosen frame was presented
        auto cursor = DrawsOf(frame, "素材\\cursor.png");
        ASSERT_EQ(cursor.size(), 1u);
        EXPECT_EQ(cursor[0].x, 145);
        EXPECT_EQ(cursor[0].y, c.to - 17);
    }
}

// A key held over many frames moves the cursor once.
TEST_F(TitleScreenTest, HeldKeyMovesTheCursorOnce) {
    struct Case {
        int key;
        int to;
    };
    const Case cases[] = {{KeyUp, 380}, {KeyDown, 300}};
    for (const Case& c : cases) {
        const int frame = script::FlipCount();
        keyState.previousUp = keyState.previousDown = keyState.previousEnter = 0;
        titleCursorY = 260;
        script::HoldKey(c.key, frame, frame + 9);
        script::HoldKey(KeyEnter, frame + 10, frame + 10);
        RunTitleScreen();
        EXPECT_EQ(titleCursorY, c.to) << c.key;
        EXPECT_EQ(script::FlipCount(), frame + 11);
    }
}

// Enter already held when the program starts counts on the first frame,
// since every previous key value starts at 0.
TEST_F(TitleScreenTest, EnterHeldAtProgramStartChoosesOnTheFirstFrame) {
    script::HoldKey(KeyEnter, 0, 20);
    EXPECT_EQ(RunTitleScreen(), 0);
    EXPECT_EQ(script::FlipCount(), 1);
    EXPECT_EQ(keyState.previousEnter, 0);  // not brought up to date on the choice
}

// Enter held when the title is entered from another screen, as the
// dispatcher leaves it: no choice until it is released and pressed again.
TEST_F(TitleScreenTest, EnterHeldFromAnotherScreenDoesNotChoose) {
    keyState.previousEnter = 1;
    script::HoldKey(KeyEnter, 0, 6);
    script::HoldKey(KeyEnter, 9, 9);
    EXPECT_EQ(RunTitleScreen(), 0);
    EXPECT_EQ(script::FlipCount(), 10);
}

// Escape held at the start of a frame leaves before the keys are read or
// anything is drawn.
TEST_F(TitleScreenTest, EscapeAndClosingWindowLeave) {
    script::HoldKey(KeyEscape, 3, 3);
    script::HoldKey(KeyDown, 3, 3);
    EXPECT_EQ(RunTitleScreen(), 1);
    EXPECT_EQ(script::FlipCount(), 3);
    EXPECT_TRUE(script::PendingEvents().empty());
    EXPECT_EQ(titleCursorY, 260);
}

TEST_F(TitleScreenTest, ClosingWindowLeavesAtTheMessageTest) {
    script::CloseWindowAtFrame(5);
    EXPECT_EQ(RunTitleScreen(), -1);
    EXPECT_EQ(script::FlipCount(), 5);
}

// What one frame shows, back to front: the title picture, the letters that
// have started, the menu in its font, the cursor.
TEST_F(TitleScreenTest, FrameDrawsPictureLettersMenuAndCursorInOrder) {
    script::CloseWindowAtFrame(1);
    RunTitleScreen();
    // The first frame also holds the loads of the first entry, all before it.
    std::vector<script::Event> frame;
    for (const auto& event : script::FrameEvents(0)) {
        if (event.op != Op::LoadImage) {
            frame.push_back(event);
        }
    }
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame[0].op, Op::Clear);
    std::vector<std::string> order;
    for (const auto& event : frame) {
        if (event.op == Op::DrawImage) {
            order.push_back(event.file);
        } else if (event.op == Op::DrawText) {
            order.push_back(event.text);
            EXPECT_EQ(event.x, 250);
            EXPECT_EQ(event.face, "HGP創英ﾌﾟﾚｾﾞﾝｽEB");
            EXPECT_EQ(event.size, 30);
            EXPECT_EQ(event.color, MakeColor(0, 0, 0));
        }
    }
    const std::vector<std::string> expected = {
        "素材\\title_back.png", "素材\\title_Ku.png", "スタート", "アイテム説明",
        "スタッフ",             "ストーリー",         "素材\\cursor.png",
    };
    EXPECT_EQ(order, expected);
    std::vector<int> ys;
    for (const auto& text : EventsOf(frame, Op::DrawText)) {
        ys.push_back(text.y);
    }
    EXPECT_EQ(ys, (std::vector<int>{260, 300, 380, 340}));
    auto back = DrawsOf(0, "素材\\title_back.png");
    EXPECT_EQ(back.at(0).x, 0);
    EXPECT_EQ(back.at(0).y, 0);
    EXPECT_EQ(back.at(0).transparent, 1);
}

// The letters appear by the whole seconds since entry and fall 3 pixels a
// frame to their rest. A frame at 60 a second: frame 120 is the first at 2 s.
TEST_F(TitleScreenTest, LogoLettersDropInByTheSecond) {
    struct Case {
        int frame;
        const char* file;
        int x;
        int y;  // 0: not drawn
    };
    const Case cases[] = {
        {0, "素材\\title_Ku.png", 20, 3},     {1, "素材\\title_Ku.png", 20, 6},
        {55, "素材\\title_Ku.png", 20, 168},  {56, "素材\\title_Ku.png", 20, 171},
        {57, "素材\\title_Ku.png", 20, 171},  {599, "素材\\title_Ku.png", 20, 171},
        {0, "素材\\title_Ri.png", 138, 0},    {119, "素材\\title_Ri.png", 138, 0},
        {120, "素材\\title_Ri.png", 138, 3},  {163, "素材\\title_Ri.png", 138, 132},
        {239, "素材\\title_Mo.png", 256, 0},  {240, "素材\\title_Mo.png", 256, 3},
        {273, "素材\\title_Mo.png", 256, 102}, {300, "素材\\title_Mo.png", 256, 102},
        {359, "素材\\title_Pa.png", 374, 0},  {360, "素材\\title_Pa.png", 374, 3},
        {403, "素材\\title_Pa.png", 374, 132}, {479, "素材\\title_Ta.png", 492, 0},
        {480, "素材\\title_Ta.png", 492, 3},  {535, "素材\\title_Ta.png", 492, 168},
        {536, "素材\\title_Ta.png", 492, 171}, {599, "素材\\title_Ta.png", 492, 171},
    };
    script::CloseWindowAtFrame(600);
    EXPECT_EQ(RunTitleScreen(), -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.file << " frame " << c.frame);
        auto draws = DrawsOf(c.frame, c.file);
        if (c.y == 0) {
            EXPECT_TRUE(draws.empty());
            continue;
        }
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].x, c.x);
        EXPECT_EQ(draws[0].y, c.y);
        EXPECT_EQ(draws[0].transparent, 1);
    }
}

// The pictures are loaded on the first entry and kept; one whose load failed
// is loaded again on the next entry.
TEST_F(TitleScreenTest, PicturesLoadOnceAndAFailedOneAgain) {
    script::RemoveFile("素材/title_Mo.png");
    script::CloseWindowAtFrame(1);
    RunTitleScreen();
    RunTitleScreen();
    script::WriteGameFiles();
    RunTitleScreen();
    RunTitleScreen();
    const auto& trace = script::Trace();
    EXPECT_EQ(CountFileEvents(trace, Op::LoadImage, "素材\\title_back.png"), 1);
    EXPECT_EQ(CountFileEvents(trace, Op::LoadImage, "素材\\cursor.png"), 1);
    EXPECT_EQ(CountFileEvents(trace, Op::LoadImage, "素材\\title_Ku.png"), 1);
    EXPECT_EQ(CountFileEvents(trace, Op::LoadImage, "素材\\title_Mo.png"), 3);
    EXPECT_NE(logoLetters[2].picture, -1);
}

}  // namespace
