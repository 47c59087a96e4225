// The window on the SDL backend, starting and ending: the platform ended and
// started again, a second copy refused, and start-up failures with a reason.
#include "platform/platform.h"
#include "tests/platform/sdl_window_support.h"

#include <algorithm>
#include <string>

namespace sdltest {
namespace {

TEST_F(WindowTest, EndPlatformReleasesTheLockAndStartsAgain) {
    EXPECT_EQ(EndPlatform(), 0);
    // Cleared before the checks that follow, so that started_ still agrees with the platform if
    // InitPlatform fails and ends the test.
    started_ = false;
    std::string errors;
    EXPECT_EQ(sdltest::RunHelper({}, {"init"}, errors), 0) << errors;
    ASSERT_EQ(InitPlatform(), 0);
    started_ = true;
}

TEST_F(WindowTest, SecondCopyIsRefused) {
    std::string errors;
    // The platform is already running in this process and holds the lock, so the helper is the
    // second copy.
    int status = sdltest::RunHelper({}, {"init"}, errors);
    EXPECT_EQ(status, 3);
    EXPECT_NE(errors.find("another copy"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

// The helper's lock lies in a fresh folder, which leaves the display as the reason to fail. A
// refused second copy ends with status 3 as well, so the text has to tell the reasons apart.
TEST(StartUp, NoDisplayAndNoDriverAskedForFailsWithAReason) {
    std::string folder = sdltest::MakeTempFolder();
    std::string errors;
    int status = sdltest::RunHelper({"-DISPLAY", "-WAYLAND_DISPLAY", "-SDL_VIDEODRIVER",
                                     "NIKU_MATSURI_LOCK=" + folder + "/lock", "SDL_AUDIODRIVER=dummy"},
                                    {"init"}, errors);
    sdltest::RemoveFolder(folder);
    EXPECT_EQ(status, 3);
    EXPECT_NE(errors.find("niku-matsuri: "), std::string::npos) << errors;
    EXPECT_NE(errors.find("no display"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

// The dummy drivers need no display or sound card, so the lock is what fails. Its folder does not
// exist, which stops even root, whom permission bits would not.
TEST(StartUp, UnwritableLockPlaceFailsWithAReason) {
    std::string errors;
    int status = sdltest::RunHelper({"NIKU_MATSURI_LOCK=/nonexistent-folder/x/lock", "SDL_VIDEODRIVER=dummy",
                                     "SDL_AUDIODRIVER=dummy"},
                                    {"init"}, errors);
    EXPECT_EQ(status, 3);
    EXPECT_NE(errors.find("lock"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

}  // namespace
}  // namespace sdltest
