// The window on the SDL backend: start-up failures, the single instance,
// closing, activity, the wait for any input and the frame pace.
#include "platform/platform.h"
#include "platform/sdl/sdl_testing.h"
#include "tests/platform/sdl_test_support.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The cast drops the fraction, so 249.9 ms counts as 249 and fails a lower limit of 250.
long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

void PushWindowEvent(Uint8 what) {
    // The braces zero the fields not set here, the window's id among them. SDL copies the event
    // into its queue, so this local may go, and the queue takes pushes from other threads, which
    // the timed tests rely on.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
}

void PushKey(SDL_Scancode scancode, bool down) {
    platform::sdl_testing::PushKeyEvent(scancode, down);
}

class WindowTest : public sdltest::PlatformTest {
protected:
    // Lets the window system's own first events (focus on a real X server)
    // arrive before a test pushes events of its own.
    static void Settle() {
        // Ten rounds of 10 ms give the window system at least 100 ms. Tests call this before they
        // push a loss of focus or a minimise, since a real focus event arriving late could undo it
        // and end the wait early.
        for (int i = 0; i < 10; ++i) {
            PumpWindowMessages();
            SDL_Delay(10);
        }
    }
};

TEST_F(WindowTest, StartsActiveAndPumpsWithoutBlocking) {
    EXPECT_TRUE(platform::sdl_testing::WindowActive());
    auto start = Clock::now();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(PumpWindowMessages(), 0);
    }
    // Ten pumps of a frame's length each would take about 167 ms, so a pump that kept the flip's
    // pace would fail here too.
    EXPECT_LT(MillisecondsSince(start), 100);
}

TEST_F(WindowTest, ClosedWindowMakesEveryLaterPumpFailAndTheWaitReturnAtOnce) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Asserted, since without the quit in the queue nothing would end WaitForAnyInput below and
    // the test would hang. One quit serves all the pumps: the first takes it, and the later ones
    // must still know of it.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(PumpWindowMessages(), -1);
    auto start = Clock::now();
    WaitForAnyInput();
    EXPECT_LT(MillisecondsSince(start), 100);
    EXPECT_EQ(PumpWindowMessages(), -1);
}

TEST_F(WindowTest, WindowCloseEventClosesToo) {
    // Pushed straight into the queue, the close event brings no SDL_QUIT with it, so the -1 must
    // come from the close itself.
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(PumpWindowMessages(), -1);
}

TEST_F(WindowTest, InactiveWindowBlocksThePumpUntilFocusComesBack) {
    Settle();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    });
    auto start = Clock::now();
    // The pump takes the loss of focus itself and stays inside until the thread's event at about
    // 300 ms; 0 rather than -1 says that it came back to an open window.
    EXPECT_EQ(PumpWindowMessages(), 0);
    EXPECT_GE(MillisecondsSince(start), 250);
    later.join();
    EXPECT_TRUE(platform::sdl_testing::WindowActive());
}

TEST_F(WindowTest, MinimisedWindowBlocksDrawingAndKeyReadsUntilRestored) {
    Settle();
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    });
    auto start = Clock::now();
    // The key read has to notice the minimised window by itself, as no pump runs after the push.
    EXPECT_EQ(IsKeyHeld(KeyEscape), 0);
    EXPECT_GE(MillisecondsSince(start), 250);
    later.join();
    // Timed anew: the window is restored by now, so a drawing call must no longer wait.
    start = Clock::now();
    EXPECT_EQ(ClearBackBuffer(), 0);
    EXPECT_LT(MillisecondsSince(start), 100);

    // A drawing call looks at the events already queued, without asking the
    // display for more, and waits in the same way.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    std::thread again([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    });
    start = Clock::now();
    DrawTextDefault(0, 0, "A", MakeColor(255, 255, 255), 0);
    EXPECT_GE(MillisecondsSince(start), 250);
    again.join();
}

TEST_F(WindowTest, ClosingWhileInactiveEndsTheWait) {
    Settle();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    // No focus event follows, so the quit at about 200 ms is what has to end this call; a wait
    // that watched only for focus would hang.
    EXPECT_EQ(PumpWindowMessages(), -1);
    later.join();
}

TEST_F(WindowTest, WaitForAnyInputWaitsForReleaseThenPress) {
    // A is down before the wait begins, and a key still held from earlier must not count as the
    // answer. Space, at about 450 ms, is the first fresh press that does.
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
    FlipBackBuffer();
    auto start = Clock::now();
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(FlipBackBuffer(), 0);
    }
    // Read once, so that both limits judge the same time.
    long long elapsed = MillisecondsSince(start);
    EXPECT_GE(elapsed, 980) << "never faster than 60 frames a second";
    EXPECT_LE(elapsed, 1500) << "nor much slower (a loaded machine may stall a frame or two)";
}

// NotePresent takes no arguments, so the time of the present reaches the test through this
// variable, overwritten at each call.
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
        // Of a flip of 16 ms the present must come in the first 4; a flip that waited before
        // presenting would reach it near the end and add 0.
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
    // Making up for the pause would let eighteen frames through at once and leave about twelve to
    // wait for, near 200 ms.
    EXPECT_GE(MillisecondsSince(start), 480) << "no frame is rushed out to make up for the pause";
}

TEST_F(WindowTest, EndPlatformReleasesTheLockAndStartsAgain) {
    EXPECT_EQ(EndPlatform(), 0);
    started_ = false;
    std::string errors;
    // The helper can start only if EndPlatform gave up the lock, and it has to be done before
    // InitPlatform takes the lock again here.
    EXPECT_EQ(sdltest::RunHelper({}, {"init"}, errors), 0) << errors;
    ASSERT_EQ(InitPlatform(), 0);
    started_ = true;
}

TEST_F(WindowTest, SecondCopyIsRefused) {
    std::string errors;
    int status = sdltest::RunHelper({}, {"init"}, errors);
    EXPECT_EQ(status, 3);
    EXPECT_NE(errors.find("another copy"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

TEST(StartUp, NoDisplayAndNoDriverAskedForFailsWithAReason) {
    std::string folder = sdltest::MakeTempFolder();
    std::string errors;
    int status = sdltest::RunHelper({"-DISPLAY", "-WAYLAND_DISPLAY", "-SDL_VIDEODRIVER",
                                     "NIKU_MATSURI_LOCK=" + folder + "/lock", "SDL_AUDIODRIVER=dummy"},
                                    {"init"}, errors);
    sdltest::RemoveFolder(folder);
    EXPECT_EQ(status, 3);
    // Three different failures end with status 3, so the message must name this one, and the count
    // of newlines holds it to a single line.
    EXPECT_NE(errors.find("niku-matsuri: "), std::string::npos) << errors;
    EXPECT_NE(errors.find("no display"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

TEST(StartUp, UnwritableLockPlaceFailsWithAReason) {
    std::string errors;
    // Opening a file makes no missing folders, so the lock cannot be created here whoever runs the
    // test.
    int status = sdltest::RunHelper({"NIKU_MATSURI_LOCK=/nonexistent-folder/x/lock", "SDL_VIDEODRIVER=dummy",
                                     "SDL_AUDIODRIVER=dummy"},
                                    {"init"}, errors);
    EXPECT_EQ(status, 3);
    EXPECT_NE(errors.find("lock"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

}  // namespace
