// The window on the SDL backend, its events: closing, a signal to end,
// activity and the titles that show it, and the repaints of a window that
// stands still.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_window_support.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace sdltest {
namespace {

void PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
}

TEST_F(WindowTest, StartsActiveAndPumpsWithoutBlocking) {
    EXPECT_TRUE(platform::sdl_testing::WindowActive());
    auto start = Clock::now();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(PumpWindowMessages(), 0);
    }
    EXPECT_LT(MillisecondsSince(start), 100);
}

TEST_F(WindowTest, ClosedWindowMakesEveryLaterPumpFailAndTheWaitReturnAtOnce) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    TakeEvents();
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(PumpWindowMessages(), -1);
    auto start = Clock::now();
    WaitForAnyInput();
    EXPECT_LT(MillisecondsSince(start), 100);
    EXPECT_EQ(PumpWindowMessages(), -1);
}

TEST_F(WindowTest, WindowCloseEventClosesToo) {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    TakeEvents();
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(PumpWindowMessages(), -1);
}

TEST_F(WindowTest, InactiveWindowBlocksThePumpUntilFocusComesBack) {
    Settle();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    TakeEvents();
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    });
    auto start = Clock::now();
    EXPECT_EQ(PumpWindowMessages(), 0);
    EXPECT_GE(MillisecondsSince(start), 250);
    later.join();
    EXPECT_TRUE(platform::sdl_testing::WindowActive());
}

TEST_F(WindowTest, MinimisedWindowBlocksDrawingAndKeyReadsUntilRestored) {
    Settle();
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    TakeEvents();
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    });
    auto start = Clock::now();
    EXPECT_EQ(IsKeyHeld(KeyEscape), 0);
    EXPECT_GE(MillisecondsSince(start), 250);
    later.join();
    start = Clock::now();
    EXPECT_EQ(ClearBackBuffer(), 0);
    EXPECT_LT(MillisecondsSince(start), 100);

    // A drawing call waits in the same way.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    TakeEvents();
    std::thread again([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    });
    start = Clock::now();
    DrawTextDefault(0, 0, "A", MakeColor(255, 255, 255), 0);
    EXPECT_GE(MillisecondsSince(start), 250);
    again.join();
}

TEST_F(WindowTest, ASignalToEndClosesTheWindowAtTheNextFrame) {
    // SDL turns SIGTERM (and SIGINT) into a quit as the frame takes its events.
    Settle();
    std::raise(SIGTERM);
    ASSERT_EQ(FlipBackBuffer(), 0);
    EXPECT_EQ(PumpWindowMessages(), -1);
}

TEST_F(WindowTest, ClosingWhileInactiveEndsTheWait) {
    Settle();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    TakeEvents();
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    EXPECT_EQ(PumpWindowMessages(), -1);
    later.join();
}

TEST_F(WindowTest, TitleSaysThatTheGameIsPausedWhileTheWindowIsInactive) {
    Settle();
    const std::string playing = "Niku Matsuri";
    const std::string paused = "Niku Matsuri (一時停止中)";
    EXPECT_EQ(platform::sdl_testing::WindowTitle(), playing);
    struct Step {
        Uint8 event;
        std::string title;  // after the event
    };
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, paused},   {SDL_WINDOWEVENT_FOCUS_GAINED, playing},
        {SDL_WINDOWEVENT_MINIMIZED, paused},    {SDL_WINDOWEVENT_FOCUS_LOST, paused},
        {SDL_WINDOWEVENT_RESTORED, paused},     // still without the focus
        {SDL_WINDOWEVENT_FOCUS_GAINED, playing},
        {SDL_WINDOWEVENT_HIDDEN, paused},       // a browser's tab in the background
        {SDL_WINDOWEVENT_FOCUS_LOST, paused},   {SDL_WINDOWEVENT_FOCUS_GAINED, paused},
        {SDL_WINDOWEVENT_SHOWN, playing},
    };
    int index = 0;
    for (const Step& step : steps) {
        PushWindowEvent(step.event);
        platform::sdl_testing::HandlePendingEvents();
        EXPECT_EQ(platform::sdl_testing::WindowTitle(), step.title) << "after step " << index;
        EXPECT_EQ(platform::sdl_testing::WindowActive(), step.title == playing) << "after step " << index;
        ++index;
    }
}

// While the game stands still, the window that the system asks to repaint
// shows the frame last presented: not what covered it, and not the back
// buffer, which the game may have half drawn when it stopped. At twice the
// picture's size the window's own pixels are only a scaled copy, so the
// repaint must make them again from the frame kept aside.
TEST_F(WindowTest, WindowStandingStillRepaintsTheLastPresentedFrame) {
    Settle();
    platform::sdl_testing::ResizeWindow(1280, 960);
    sdltest::WriteSolidPng("red.png", 640, 480, 0xFFFF0000, false);
    sdltest::WriteSolidPng("blue.png", 320, 240, 0xFF0000FF, false);
    const int red = LoadImageFile("red.png", 0);
    const int blue = LoadImageFile("blue.png", 0);
    ASSERT_NE(red, -1);
    ASSERT_NE(blue, -1);
    const std::uint32_t green = 0x00FF00;

    struct Case {
        const char* name;
        Uint8 stop;                  // the event that makes the game stand still (0: none)
        std::vector<Uint8> repaint;  // the events then, from the system, in order
        bool finalWait;              // stands still in WaitForAnyInput rather than in the pump
    };
    const Case cases[] = {
        {"exposed in the background", SDL_WINDOWEVENT_FOCUS_LOST,
         {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_FOCUS_GAINED}, false},
        {"restored", SDL_WINDOWEVENT_MINIMIZED, {SDL_WINDOWEVENT_RESTORED}, false},
        {"exposed in the final wait", 0, {SDL_WINDOWEVENT_EXPOSED}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawImageAt(0, 0, red, 0);
        ASSERT_EQ(FlipBackBuffer(), 0);
        ClearBackBuffer();
        DrawImageAt(0, 0, blue, 0);  // half a frame, never presented
        platform::sdl_testing::PaintWindow(green);
        if (c.stop != 0) {
            PushWindowEvent(c.stop);
            TakeEvents();
        }
        std::thread system([&c] {
            for (Uint8 event : c.repaint) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                PushWindowEvent(event);
            }
            if (c.finalWait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                PushKey(SDL_SCANCODE_Z, true);
                PushKey(SDL_SCANCODE_Z, false);
            }
        });
        if (c.finalWait) {
            WaitForAnyInput();
        } else {
            EXPECT_EQ(PumpWindowMessages(), 0);
        }
        system.join();
        const platform::sdl_testing::WindowPicture window = platform::sdl_testing::ReadWholeWindow();
        ASSERT_EQ(window.width, 1280);
        EXPECT_EQ(sdltest::CountPixels(window.pixels, 0xFF0000), 1280 * 960) << "green is what covered the window";
        std::vector<std::uint32_t> back = platform::sdl_testing::ReadBackBufferPixels();
        EXPECT_EQ(sdltest::CountPixels(back, 0x0000FF), 320 * 240) << "the back buffer keeps its half frame";
        EXPECT_EQ(sdltest::CountPixels(back, 0x000000), 640 * 480 - 320 * 240);
    }
}

}  // namespace
}  // namespace sdltest
