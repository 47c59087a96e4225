// Where the single-instance lock lives when no test names it: the user's
// runtime folder, else a state folder of the user's own, never a shared
// folder; a link in its place is refused, not followed. Each case starts the
// platform in a process of its own.
#include "tests/platform/sdl_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

TEST(LockPlace, RuntimeFolderElseAStateFolderOfTheUsersOwn) {
    struct Case {
        const char* what;
        std::vector<std::string> environment;  // relative paths are under the test's folder
        const char* lock;                      // where the lock file must be, under the test's folder
    };
    const Case cases[] = {
        {"the runtime folder", {"XDG_RUNTIME_DIR=run", "XDG_STATE_HOME=state"}, "run/niku-matsuri.lock"},
        {"no runtime folder: the state folder",
         {"-XDG_RUNTIME_DIR", "XDG_STATE_HOME=state"},
         "state/niku-matsuri/niku-matsuri.lock"},
        {"no runtime nor state folder: under HOME",
         {"-XDG_RUNTIME_DIR", "-XDG_STATE_HOME", "HOME=home"},
         "home/.local/state/niku-matsuri/niku-matsuri.lock"},
        {"a relative state folder is not one", {"-XDG_RUNTIME_DIR", "XDG_STATE_HOME=./relative", "HOME=home"},
         "home/.local/state/niku-matsuri/niku-matsuri.lock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = sdltest::MakeTempFolder();
        std::filesystem::create_directories(folder + "/run");
        std::filesystem::permissions(folder + "/run", std::filesystem::perms::owner_all);  // as a runtime folder is
        std::vector<std::string> environment = {"-NIKU_MATSURI_LOCK", "SDL_VIDEODRIVER=dummy",
                                                "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + folder + "/config"};
        for (const std::string& setting : c.environment) {
            const std::size_t equals = setting.find('=');
            const bool absolute = equals != std::string::npos && setting.compare(equals + 1, 2, "./") != 0;
            environment.push_back(absolute ? setting.substr(0, equals + 1) + folder + "/" + setting.substr(equals + 1)
                                           : setting);
        }
        std::string errors;
        EXPECT_EQ(sdltest::RunHelper(environment, {"init"}, errors), 0) << errors;
        const std::string lock = folder + "/" + c.lock;
        struct stat info {};
        ASSERT_EQ(lstat(lock.c_str(), &info), 0) << lock;
        EXPECT_TRUE(S_ISREG(info.st_mode));
        ASSERT_EQ(stat(std::filesystem::path(lock).parent_path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0077, 0u) << "a folder the lock's place makes is the user's alone";
        sdltest::RemoveFolder(folder);
    }
}

TEST(LockPlace, ALinkInTheLocksPlaceIsRefusedNotFollowed) {
    const std::string folder = sdltest::MakeTempFolder();
    std::filesystem::create_directories(folder + "/state/niku-matsuri");
    const std::string target = folder + "/elsewhere";
    std::filesystem::create_symlink(target, folder + "/state/niku-matsuri/niku-matsuri.lock");
    std::string errors;
    const int status = sdltest::RunHelper({"-NIKU_MATSURI_LOCK", "-XDG_RUNTIME_DIR", "XDG_STATE_HOME=" + folder + "/state",
                                           "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                           "XDG_CONFIG_HOME=" + folder + "/config"},
                                          {"init"}, errors);
    EXPECT_EQ(status, 3) << "the platform does not start";
    EXPECT_FALSE(std::filesystem::exists(target)) << "nothing is made where the link points";
    EXPECT_NE(errors.find("niku-matsuri.lock"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    sdltest::RemoveFolder(folder);
}

}  // namespace
