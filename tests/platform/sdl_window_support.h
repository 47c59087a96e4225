// Shared set-up of the window tests: a clock to time the platform's waits,
// keys pushed as the system pushes them, and a window left to settle before
// a test pushes events of its own.
#ifndef NIKU_TESTS_PLATFORM_SDL_WINDOW_SUPPORT_H
#define NIKU_TESTS_PLATFORM_SDL_WINDOW_SUPPORT_H

#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_test_support.h"

#include <SDL.h>

#include <chrono>

namespace sdltest {

using Clock = std::chrono::steady_clock;

inline long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

inline void PushKey(SDL_Scancode scancode, bool down) {
    platform::sdl_testing::PushKeyEvent(scancode, down);
}

// The events pushed so far, taken as the frame after them takes them.
inline void TakeEvents() {
    platform::sdl_testing::HandlePendingEvents();
}

class WindowTest : public PlatformTest {
protected:
    // Lets the window system's own first events (focus on a real X server)
    // arrive before a test pushes events of its own.
    static void Settle() {
        for (int i = 0; i < 10; ++i) {
            TakeEvents();
            SDL_Delay(10);
        }
    }
};

}  // namespace sdltest

#endif
