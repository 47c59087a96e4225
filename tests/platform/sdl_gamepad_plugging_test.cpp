// Gamepads on the SDL backend, plugged in and pulled out: a pad pulled out
// while held, pads plugged in during play, and a pad there before the start.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_gamepad_support.h"

#include <SDL.h>

namespace sdltest {
namespace {

using platform::sdl_testing::OpenPadCount;

TEST_F(GamepadTest, APadPulledOutWhileHeldLeavesNothingHeld) {
    VirtualPad pad;
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Button(SDL_CONTROLLER_BUTTON_BACK, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    EXPECT_EQ(HeldKeys(), (Keys{KeyEscape, KeyEnter, KeyDown}));
    pad.Unplug();
    EXPECT_EQ(HeldKeys(), Keys{});
    for (int key : {KeyUp, KeyDown, KeyEnter, KeyEscape}) {
        EXPECT_EQ(IsKeyHeld(key), 0) << key;
    }
    EXPECT_EQ(OpenPadCount(), 0);
}

TEST_F(GamepadTest, PadsPluggedInDuringPlayPlayTogether) {
    // A few frames with no pad at all, then one pad, then a second.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(HeldKeys(), Keys{});
        EXPECT_EQ(FlipBackBuffer(), 0);
    }
    VirtualPad first;
    first.Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    EXPECT_EQ(HeldKeys(), Keys{KeyDown});
    VirtualPad second;
    second.Button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_EQ(HeldKeys(), (Keys{KeyEnter, KeyDown}));
    EXPECT_EQ(OpenPadCount(), 2);
    // The same key on both pads is one held key, held until both let go.
    first.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(HeldKeys(), (Keys{KeyEnter, KeyDown}));
    second.Button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_EQ(IsKeyHeld(KeyEnter), 1);
    // Pulling one out leaves the other playing.
    second.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    first.Unplug();
    EXPECT_EQ(HeldKeys(), Keys{KeyUp});
    EXPECT_EQ(OpenPadCount(), 1);
}

TEST_F(GamepadTest, APadPluggedInBeforeTheStartPlays) {
    EndPlatform();
    started_ = false;
    ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    {
        VirtualPad pad;
        ASSERT_EQ(InitPlatform(), 0);
        started_ = true;
        EXPECT_EQ(OpenPadCount(), 1);
        pad.Button(SDL_CONTROLLER_BUTTON_BACK, true);
        EXPECT_EQ(HeldKeys(), Keys{KeyEscape});
        EXPECT_EQ(OpenPadCount(), 1);  // its arrival event found it open
        pad.Button(SDL_CONTROLLER_BUTTON_BACK, false);
    }
    EXPECT_EQ(HeldKeys(), Keys{});
}

}  // namespace
}  // namespace sdltest
