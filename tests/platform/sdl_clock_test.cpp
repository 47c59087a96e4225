// The game's clock on the SDL backend: milliseconds from the platform's start,
// and the sleep. (The files the platform opens: sdl_game_paths_test.cpp.)
#include "platform/platform.h"
#include "tests/platform/sdl_test_support.h"

namespace {

class ClockTest : public sdltest::PlatformTest {};

TEST_F(ClockTest, MillisecondsCountFromThePlatformsStart) {
    int first = GetMilliseconds(0);
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 10000) << "counted from the platform's own start";
    SleepMilliseconds(50);
    int second = GetMilliseconds(0);
    EXPECT_GE(second - first, 50);
    EXPECT_LT(second - first, 500);
}

}  // namespace
