#include "fuzz/headless_platform.h"

#include "platform/platform.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fuzz {
namespace {

std::string folder;

// Takes from the environment everything of the caller's that would choose
// for the target: SDL's drivers and hints (SDL_*), the game's own settings
// (NIKU_MATSURI_*), and the displays. A display would reach further than
// SDL's drivers: SDL_Init connects to the session bus, and libdbus, given
// no bus address, starts one through the X server that DISPLAY names
// (dbus-launch --autolaunch), which on its way leaks a buffer of its own.
void ForgetCallersEnvironment() {
    std::vector<std::string> names;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        if (name.rfind("SDL_", 0) == 0 || name.rfind("NIKU_MATSURI_", 0) == 0) {
            names.push_back(name);
        }
    }
    for (const std::string& name : names) {
        unsetenv(name.c_str());
    }
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

void End() {
    EndPlatform();
    if (chdir("/") == 0) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

}  // namespace

void StartHeadlessPlatform() {
    std::string pattern = (std::filesystem::temp_directory_path() / "niku-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
        std::fprintf(stderr, "cannot make a temporary working folder\n");
        std::exit(1);
    }
    folder = pattern;
    ForgetCallersEnvironment();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // No session or system bus: the connection SDL_Init asks for fails at once.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + folder + "/no-session-bus").c_str(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + folder + "/no-system-bus").c_str(), 1);
    setenv("NIKU_MATSURI_LOCK", (folder + "/niku-matsuri.lock").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    ChangeWindowMode(1);
    if (InitPlatform() != 0) {
        std::fprintf(stderr, "cannot start the platform on SDL's dummy drivers\n");
        std::exit(1);
    }
    std::atexit(End);
}

void WriteInputFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::fprintf(stderr, "cannot write %s\n", name);
        std::abort();
    }
}

}  // namespace fuzz
