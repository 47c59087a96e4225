// The window on the SDL backend, its waits: the wait for any input, and the
// pace of sixty frames a second that the flip holds.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_window_support.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace sdltest {
namespace {

// The pushes fall at about 0 ms (A down), 150 (A up), 300 (Caps Lock) and 450 (Space). The limit
// of 400 lies between the last two, so a wait that ends on the held A, its release or Caps Lock
// fails, while 50 ms are left for the thread starting before the clock.
TEST_F(WindowTest, WaitForAnyInputWaitsForReleaseThenPress) {
    PushKey(SDL_SCANCODE_A, true);
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        PushKey(SDL_SCANCODE_A, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        PushKey(SDL_SCANCODE_CAPSLOCK, true);  // does not count
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        PushKey(SDL_SCANCODE_SPACE, true);
    });
    auto start = Clock::now();
    WaitForAnyInput();
    EXPECT_GE(MillisecondsSince(start), 400);
    later.join();
}

// Each press is followed at once by its release, so a wait that only looked at which keys are down
// could miss both taps. They come at about 100 and 200 ms, and the limit of 180 tells which one
// ended the wait.
TEST_F(WindowTest, WaitForAnyInputCatchesATapBetweenTwoPolls) {
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PushKey(SDL_SCANCODE_INTERNATIONAL2, true);
        PushKey(SDL_SCANCODE_INTERNATIONAL2, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PushKey(SDL_SCANCODE_Z, true);
        PushKey(SDL_SCANCODE_Z, false);
    });
    auto start = Clock::now();
    WaitForAnyInput();
    EXPECT_GE(MillisecondsSince(start), 180) << "the Kana key does not count";
    EXPECT_LT(MillisecondsSince(start), 2000);
    later.join();
}

TEST_F(WindowTest, FlipHoldsSixtyFramesASecond) {
    // Left out of the timing, so that the first timed flip already has a frame to keep its
    // distance from: 60 gaps of 16.7 ms make 1000, less 20 of slack.
    FlipBackBuffer();
    auto start = Clock::now();
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(FlipBackBuffer(), 0);
    }
    long long elapsed = MillisecondsSince(start);
    EXPECT_GE(elapsed, 980) << "never faster than 60 frames a second";
    EXPECT_LE(elapsed, 1500) << "nor much slower (a loaded machine may stall a frame or two)";
}

Clock::time_point presentedAt;

void NotePresent() {
    presentedAt = Clock::now();
}

TEST_F(WindowTest, FlipPresentsTheFrameAtOnceAndWaitsAfterwards) {
    platform::sdl_testing::SetFlipObserver(NotePresent);
    FlipBackBuffer();
    int presentedFirst = 0;
    for (int i = 0; i < 30; ++i) {
        auto called = Clock::now();
        ASSERT_EQ(FlipBackBuffer(), 0);
        auto returned = Clock::now();
        presentedFirst += presentedAt - called < (returned - called) / 4 ? 1 : 0;
    }
    platform::sdl_testing::SetFlipObserver(nullptr);
    // A loaded machine may stall a present now and then.
    EXPECT_GE(presentedFirst, 25) << "the frame reaches the window before the wait for the next one";
}

TEST_F(WindowTest, AfterAPauseFlipStartsAFreshPaceInsteadOfRushing) {
    FlipBackBuffer();
    FlipBackBuffer();
    SDL_Delay(300);  // eighteen frames late
    auto start = Clock::now();
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(FlipBackBuffer(), 0);
    }
    // The first of the 30 frames is already late and may return at once, which leaves 29 gaps, or
    // 483 ms.
    EXPECT_GE(MillisecondsSince(start), 480) << "no frame is rushed out to make up for the pause";
}

}  // namespace
}  // namespace sdltest
