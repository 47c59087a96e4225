/*
 * Gives each SDL test a private folder and a started platform, and supplies the pictures, sounds
 * and child processes the tests work with. The fixture makes the folder, enters it and sets the
 * environment before it starts the platform, because SDL picks its drivers when it initialises.
 * Tests can then write and load media by relative name. RunHelper starts from this process's
 * environment, so a helper inherits the fixture's settings unless a test overrides them. TearDown
 * undoes the steps in reverse.
 */
#include "tests/platform/sdl_test_support.h"

#include "platform/common/text_encoding.h"
#include "platform/platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace sdltest {

void SetHeadlessEnvironment(const std::string& folder) {
    // NIKU_TEST_VIDEODRIVER runs the same tests on another driver by hand
    // (x11 under Xvfb, to try a real X server).
    const char* driver = std::getenv("NIKU_TEST_VIDEODRIVER");
    // An empty variable counts as unset. The final 1 makes setenv replace a value inherited from
    // the shell.
    setenv("SDL_VIDEODRIVER", driver != nullptr && *driver != '\0' ? driver : "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("NIKU_MATSURI_LOCK", (folder + "/niku-matsuri.lock").c_str(), 1);
    // What the platform keeps between runs stays in the test's folder.
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
}

std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "niku-sdl-test-XXXXXX").string();
    // mkdtemp writes the chosen name into the pattern's own buffer, so the pattern has to be a
    // modifiable string.
    char* made = mkdtemp(pattern.data());
    if (made == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return "/tmp";
    }
    return made;
}

void RemoveFolder(const std::string& folder) {
    // The error_code overload does not throw, so a file that cannot be removed does not fail the
    // test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string Cp932(const std::string& utf8) {
    return platform::EncodeCp932(utf8);
}

// Pixels are read row by row from the top, and argb must hold at least width * height of them, as
// no length is checked. A failed ASSERT leaves only this function; the calling test runs on.
void WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& argb, bool withAlpha) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, width, height, withAlpha ? 32 : 24,
        withAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(surface, nullptr);
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y) {
        // Rows can be padded, so each start comes from the pitch and not from width times pixel
        // size.
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = argb[static_cast<size_t>(y * width + x)];
            if (withAlpha) {
                reinterpret_cast<Uint32*>(row)[x] = pixel;
            } else {
                // RGB24 is a byte order in memory: 0xFF208070 is stored as 20 80 70, and the alpha
                // is dropped.
                row[x * 3 + 0] = static_cast<Uint8>(pixel >> 16);
                row[x * 3 + 1] = static_cast<Uint8>(pixel >> 8);
                row[x * 3 + 2] = static_cast<Uint8>(pixel);
            }
        }
    }
    SDL_UnlockSurface(surface);
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

void WriteSolidPng(const std::string& path, int width, int height, std::uint32_t argb,
                   bool withAlpha) {
    WritePng(path, width, height, std::vector<std::uint32_t>(static_cast<size_t>(width * height), argb),
             withAlpha);
}

void WriteSineWav(const std::string& path, double seconds, double frequency) {
    const int rate = 44100;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size leaves out the first eight bytes of the 44-byte header. Half a second is 22050
    // samples, so 44100 bytes of data and 44136 here.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // The tone peaks at half of full scale. The value passes through int16_t because
        // converting a negative double straight to an unsigned type is undefined.
        double value = 0.5 * std::sin(2.0 * M_PI * frequency * i / rate);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767)));
    }
}

// The result is also false when the encoder runs but exits with an error, so callers cannot tell
// that from a missing encoder.
bool EncodeMp3(const std::string& wav, const std::string& mp3, int kbps) {
    const std::string lame = NIKU_LAME;
    if (lame.empty()) {
        return false;
    }
    std::string command = "'" + lame + "' --quiet -b " + std::to_string(kbps) + " '" + wav + "' '" +
                          mp3 + "'";
    return std::system(command.c_str()) == 0;
}

// The bit rate sets the file size: 12 seconds at 128 kbps come to about 192000 bytes, at the
// default 64 to about half that. The WAV in between is removed whether or not the encoding worked.
bool WriteSineMp3(const std::string& path, double seconds, int kbps) {
    WriteSineWav(path + ".wav", seconds, 440.0);
    const bool encoded = EncodeMp3(path + ".wav", path, kbps);
    std::filesystem::remove(path + ".wav");
    return encoded;
}

void Truncate(const std::string& path, long bytes) {
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(bytes));
}

long FileSize(const std::string& path) {
    return static_cast<long>(std::filesystem::file_size(path));
}

int RunHelper(const std::vector<std::string>& environment, const std::vector<std::string>& args,
              std::string& errors) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    for (const std::string& change : environment) {
        bool unset = change[0] == '-';
        std::string name = unset ? change.substr(1) : change.substr(0, change.find('='));
        // Comparing up to and including the equals sign keeps longer names with the same start.
        // Dropping the old entry before adding the new one leaves no duplicate for the child to
        // find first.
        std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
        if (!unset) {
            env.push_back(change);
        }
    }
    char errorFile[] = "/tmp/niku-helper-errors-XXXXXX";
    int errorFd = mkstemp(errorFile);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard error goes to a file, so the child cannot block on a full pipe while the parent
    // waits for it to end.
    posix_spawn_file_actions_adddup2(&actions, errorFd, 2);
    std::vector<std::string> argvStrings{NIKU_SDL_HELPER};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The arrays hold pointers into these strings, so neither list of strings may change from here
    // until the spawn.
    for (std::string& a : argvStrings) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    pid_t child = 0;
    int spawned = posix_spawn(&child, NIKU_SDL_HELPER, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(errorFd);
    int status = -1;
    if (spawned == 0) {
        waitpid(child, &status, 0);
    }
    std::ifstream in(errorFile);
    errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    unlink(errorFile);
    if (spawned != 0) {
        return -1000;
    }
    // Exit statuses lie between 0 and 255, so -1000 for a failed start and -1001 for a child ended
    // by a signal cannot be mistaken for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1001;
}

int CountPixels(const std::vector<std::uint32_t>& pixels, std::uint32_t rgb) {
    int count = 0;
    for (std::uint32_t pixel : pixels) {
        count += pixel == rgb ? 1 : 0;
    }
    return count;
}

void PlatformTest::SetUp() {
    folder_ = MakeTempFolder();
    ASSERT_EQ(chdir(folder_.c_str()), 0);
    SetHeadlessEnvironment(folder_);
    ChangeWindowMode(1);
    ASSERT_EQ(InitPlatform(), 0);
    // Set only after a successful start: TearDown runs even when an ASSERT in SetUp fails, and it
    // must not end a platform that never started. A test that calls EndPlatform itself clears the
    // flag.
    started_ = true;
    ASSERT_EQ(SetDrawTargetToBackBuffer(DrawTargetBackBuffer), 0);
}

void PlatformTest::TearDown() {
    if (started_) {
        EndPlatform();
    }
    if (chdir("/") != 0) {
        ADD_FAILURE() << "cannot leave the temporary folder";
    }
    RemoveFolder(folder_);
}

}  // namespace sdltest
