#include "fuzz/headless_platform.h"

#include "platform/platform.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {
namespace {

std::string folder;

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
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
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
