// The clock and the operating-system calls of the SDL backend.
#include "platform/platform.h"
#include "tests/platform/sdl_test_support.h"

#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

// Checks the platform's clock, calendar time and path lookup against values the test gets by other
// means: a sleep of known length, std::time, and files it creates in the working directory.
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

TEST_F(ClockTest, CalendarSecondsAreTheTime) {
    long long now = static_cast<long long>(std::time(nullptr));
    long long seconds = GetCalendarSeconds();
    // The two clocks are read one after the other, so a second may turn over between them.
    EXPECT_LE(std::llabs(seconds - now), 2);
}

TEST_F(ClockTest, PathFileExistsDecodesThePath) {
    EXPECT_EQ(PathFileExistsA("hiscore.txt"), 0);
    std::ofstream("hiscore.txt") << "0";
    EXPECT_EQ(PathFileExistsA("hiscore.txt"), 1);
    std::filesystem::create_directory("素材");
    std::ofstream("素材/表.png") << "x";
    // In CP932 the second byte of 表 is 0x5C, the same as the separator before it.
    EXPECT_EQ(PathFileExistsA(sdltest::Cp932("素材\\表.png").c_str()), 1);
    EXPECT_EQ(PathFileExistsA(sdltest::Cp932("素材").c_str()), 1);
    EXPECT_EQ(PathFileExistsA(sdltest::Cp932("素材\\無い.png").c_str()), 0);
}

}  // namespace
