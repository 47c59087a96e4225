// Gamepads on the SDL backend, what each pad's buttons and axes hold: the
// mapping of a pad's controls to the game's keys, the stick's presses, short
// taps, a key and a button together, and mappings from the environment.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_gamepad_support.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sdltest {
namespace {

using platform::sdl_testing::OpenPadCount;

// One of a pad's controls and the key it holds.
struct Case {
    const char* what;
    bool axis;    // an axis moved to value, else a button pressed
    int index;    // SDL_GameControllerButton or SDL_GameControllerAxis
    Sint16 value;
    int key;      // the key it holds, 0 for none
};

TEST_F(GamepadTest, EachButtonAndAxisHoldsItsKeyOrNone) {
    const Case cases[] = {
        {"D-pad up", false, SDL_CONTROLLER_BUTTON_DPAD_UP, 0, KeyUp},
        {"D-pad down", false, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, KeyDown},
        {"A / Cross", false, SDL_CONTROLLER_BUTTON_A, 0, KeyEnter},
        {"Start", false, SDL_CONTROLLER_BUTTON_START, 0, KeyEnter},
        {"Back / Select", false, SDL_CONTROLLER_BUTTON_BACK, 0, KeyEscape},
        {"left stick up", true, SDL_CONTROLLER_AXIS_LEFTY, -32768, KeyUp},
        {"left stick down", true, SDL_CONTROLLER_AXIS_LEFTY, 32767, KeyDown},
        {"B / Circle", false, SDL_CONTROLLER_BUTTON_B, 0, 0},
        {"X / Square", false, SDL_CONTROLLER_BUTTON_X, 0, 0},
        {"Y / Triangle", false, SDL_CONTROLLER_BUTTON_Y, 0, 0},
        {"Guide", false, SDL_CONTROLLER_BUTTON_GUIDE, 0, 0},
        {"left stick click", false, SDL_CONTROLLER_BUTTON_LEFTSTICK, 0, 0},
        {"right stick click", false, SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0, 0},
        {"left shoulder", false, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0, 0},
        {"right shoulder", false, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0, 0},
        {"D-pad left", false, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 0},
        {"D-pad right", false, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, 0},
        {"left stick left", true, SDL_CONTROLLER_AXIS_LEFTX, -32768, 0},
        {"left stick right", true, SDL_CONTROLLER_AXIS_LEFTX, 32767, 0},
        {"right stick up", true, SDL_CONTROLLER_AXIS_RIGHTY, -32768, 0},
        {"right stick down", true, SDL_CONTROLLER_AXIS_RIGHTY, 32767, 0},
        {"left trigger", true, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 0},
        {"right trigger", true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 0},
    };
    VirtualPad pad;
    EXPECT_EQ(HeldKeys(), Keys{});
    EXPECT_EQ(OpenPadCount(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.axis) {
            pad.Axis(c.index, c.value);
        } else {
            pad.Button(c.index, true);
        }
        EXPECT_EQ(HeldKeys(), c.key != 0 ? Keys{c.key} : Keys{});
        for (int key : {KeyUp, KeyDown, KeyEnter, KeyEscape}) {
            EXPECT_EQ(IsKeyHeld(key), key == c.key ? 1 : 0) << key;
        }
        if (c.axis) {
            pad.Axis(c.index, 0);
        } else {
            pad.Button(c.index, false);
        }
        EXPECT_EQ(HeldKeys(), Keys{});
        EXPECT_EQ(IsKeyHeld(c.key), 0);
    }
}

TEST_F(GamepadTest, TheStickGivesOnePressPerPushHoweverItWobbles) {
    // The left stick's vertical axis, read once a frame; a press is a frame
    // where the key is held and was not the frame before.
    struct Step {
        Sint16 y;       // where the stick stands (negative: up)
        int held;       // the key held then, 0 for none
        int presses;    // presses of Down and Up seen so far, Down * 10 + Up
    };
    const Step steps[] = {
        {0, 0, 0},
        {8000, 0, 0},       // within the dead zone
        {16000, 0, 0},      // not yet half way
        {17000, KeyDown, 10},
        {9000, KeyDown, 10},   // wobbles back, not into the dead zone
        {20000, KeyDown, 10},
        {8500, KeyDown, 10},
        {32767, KeyDown, 10},
        {7000, 0, 10},      // back in the dead zone: let go
        {16000, 0, 10},
        {16500, KeyDown, 20},  // a second push
        {-17000, KeyUp, 21},   // straight across to up
        {-9000, KeyUp, 21},
        {-32768, KeyUp, 21},
        {-8000, 0, 21},
        {-12000, 0, 21},
        {-20000, KeyUp, 22},
        {0, 0, 22},
    };
    VirtualPad pad;
    std::array<unsigned char, KeyCount> before{};
    int downs = 0;
    int ups = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.y);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, step.y);
        std::array<unsigned char, KeyCount> keys{};
        ASSERT_EQ(ReadKeyboardState(keys.data()), 0);
        downs += keys[KeyDown] != 0 && before[KeyDown] == 0 ? 1 : 0;
        ups += keys[KeyUp] != 0 && before[KeyUp] == 0 ? 1 : 0;
        before = keys;
        EXPECT_EQ(keys[KeyDown], step.held == KeyDown ? 1 : 0);
        EXPECT_EQ(keys[KeyUp], step.held == KeyUp ? 1 : 0);
        EXPECT_EQ(IsKeyHeld(KeyDown), step.held == KeyDown ? 1 : 0);
        EXPECT_EQ(IsKeyHeld(KeyUp), step.held == KeyUp ? 1 : 0);
        EXPECT_EQ(downs * 10 + ups, step.presses);
    }
}

TEST_F(GamepadTest, APressOverBeforeTheReadReadsAsHeldOnce) {
    // Each button and the stick pressed and let go between two reads (two
    // pumps, as two frames' worth of the pad's events come in one).
    const Case cases[] = {
        {"A / Cross", false, SDL_CONTROLLER_BUTTON_A, 0, KeyEnter},
        {"Start", false, SDL_CONTROLLER_BUTTON_START, 0, KeyEnter},
        {"Back / Select", false, SDL_CONTROLLER_BUTTON_BACK, 0, KeyEscape},
        {"D-pad up", false, SDL_CONTROLLER_BUTTON_DPAD_UP, 0, KeyUp},
        {"D-pad down", false, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, KeyDown},
        {"left stick up", true, SDL_CONTROLLER_AXIS_LEFTY, -20000, KeyUp},
        {"left stick down", true, SDL_CONTROLLER_AXIS_LEFTY, 20000, KeyDown},
        {"left stick, not half way", true, SDL_CONTROLLER_AXIS_LEFTY, 15000, 0},
        {"B / Circle", false, SDL_CONTROLLER_BUTTON_B, 0, 0},
    };
    VirtualPad pad;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.axis) {
            pad.Axis(c.index, c.value);
            pad.Axis(c.index, 0);
        } else {
            pad.Button(c.index, true);
            pad.Button(c.index, false);
        }
        if (c.key != 0) {
            EXPECT_EQ(IsKeyHeld(c.key), 1);
        }
        EXPECT_EQ(HeldKeys(), c.key != 0 ? Keys{c.key} : Keys{});
        EXPECT_EQ(HeldKeys(), Keys{});
    }
}

TEST_F(GamepadTest, AKeyAndAButtonHeldTogetherAreOneHeldKey) {
    VirtualPad pad;
    auto pushEnter = [](bool down) {
        platform::sdl_testing::PushKeyEvent(SDL_SCANCODE_RETURN, down);
        platform::sdl_testing::HandlePendingEvents();
    };
    pushEnter(true);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(HeldKeys(), Keys{KeyEnter});  // 1, not 2
    pushEnter(false);
    EXPECT_EQ(HeldKeys(), Keys{KeyEnter});  // the button still holds it
    pushEnter(true);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(IsKeyHeld(KeyEnter), 1);      // the key still holds it
    EXPECT_EQ(HeldKeys(), Keys{KeyEnter});
    pushEnter(false);
    EXPECT_EQ(HeldKeys(), Keys{});
    EXPECT_EQ(IsKeyHeld(KeyEnter), 0);
}

TEST_F(GamepadTest, AButtonTappedDuringTheWaitForAnyKeyEndsIt) {
    // The wait sleeps a tenth of a second at a time: a tap between two of
    // its looks counts only when the pad is read while it sleeps. Enter
    // comes a second later if the tap was missed.
    VirtualPad pad;
    std::atomic<bool> waitEnded{false};
    std::atomic<bool> enterPushed{false};
    std::thread player([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        pad.SetButton(SDL_CONTROLLER_BUTTON_A, false);
        for (int i = 0; i < 100 && !waitEnded; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!waitEnded) {
            enterPushed = true;
            platform::sdl_testing::PushKeyEvent(SDL_SCANCODE_RETURN, true);
        }
    });
    EXPECT_EQ(WaitForAnyInput(), 0);
    waitEnded = true;
    player.join();
    EXPECT_FALSE(enterPushed) << "the tap on the pad did not end the wait";
}

TEST_F(GamepadTest, MappingsFromTheEnvironmentAreUsed) {
    // The player's own mapping for a pad SDL does not know, with the buttons
    // where this pad has them.
    SDL_JoystickGUID guid{};
    {
        VirtualPad unknown(false);
        guid = unknown.Guid();
        EXPECT_EQ(HeldKeys(), Keys{});
        EXPECT_EQ(OpenPadCount(), 0);  // only a joystick without a mapping
    }
    EndPlatform();
    started_ = false;
    // SDL reads the variable itself when it starts.
    struct Variable {
        explicit Variable(const std::string& value) { setenv("SDL_GAMECONTROLLERCONFIG", value.c_str(), 1); }
        ~Variable() { unsetenv("SDL_GAMECONTROLLERCONFIG"); }
    } variable(Mapping(guid, "a:b5,start:b6,back:b2,dpup:b9,dpdown:b8,lefty:a3,"));
    ASSERT_EQ(InitPlatform(), 0);
    started_ = true;
    VirtualPad pad(false);
    EXPECT_EQ(HeldKeys(), Keys{});
    EXPECT_EQ(OpenPadCount(), 1);
    const std::pair<int, int> buttons[] = {{5, KeyEnter}, {6, KeyEnter}, {2, KeyEscape}, {9, KeyUp}, {8, KeyDown},
                                           {0, 0}, {1, 0}};
    for (const auto& [button, key] : buttons) {
        SCOPED_TRACE(button);
        pad.Button(button, true);
        EXPECT_EQ(HeldKeys(), key != 0 ? Keys{key} : Keys{});
        pad.Button(button, false);
    }
    pad.Axis(3, -20000);
    EXPECT_EQ(HeldKeys(), Keys{KeyUp});
    pad.Axis(3, 0);
    pad.Axis(1, -20000);
    EXPECT_EQ(HeldKeys(), Keys{});
}

}  // namespace
}  // namespace sdltest
