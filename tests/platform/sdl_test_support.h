// Shared set-up of the SDL platform tests: each test runs in its own process
// (gtest_discover_tests), in a fresh temporary folder that is its working
// directory, with SDL's dummy video and audio drivers and a lock file of its
// own, and starts the platform in SetUp.
#ifndef NIKU_TESTS_PLATFORM_SDL_TEST_SUPPORT_H
#define NIKU_TESTS_PLATFORM_SDL_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sdltest {

// Sets the environment for a headless run: SDL_VIDEODRIVER=dummy,
// SDL_AUDIODRIVER=dummy, NIKU_MATSURI_LOCK in the given folder.
void SetHeadlessEnvironment(const std::string& folder);

// A fresh temporary folder (removed by the caller's fixture at the end).
std::string MakeTempFolder();
void RemoveFolder(const std::string& folder);

// UTF-8 -> CP932, as the game passes texts and paths.
std::string Cp932(const std::string& utf8);

// Writes a PNG of w x h pixels 0xAARRGGBB (alpha kept only when withAlpha).
void WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& argb, bool withAlpha);
// Writes a one-colour PNG.
void WriteSolidPng(const std::string& path, int width, int height, std::uint32_t argb,
                   bool withAlpha);
// Writes a 16-bit mono WAV of a sine tone.
void WriteSineWav(const std::string& path, double seconds, double frequency);
// Encodes a WAV to MP3 with lame; false when lame is not installed.
bool EncodeMp3(const std::string& wav, const std::string& mp3, int kbps);
// Writes an MP3 of a 440 Hz sine tone; false when lame is not installed.
bool WriteSineMp3(const std::string& path, double seconds, int kbps = 64);
// Keeps only the first bytes of a file.
void Truncate(const std::string& path, long bytes);
long FileSize(const std::string& path);

// Runs the helper program with an environment change ("VAR=value" sets,
// "-VAR" unsets) and arguments; returns its exit status, and its standard
// error in errors.
int RunHelper(const std::vector<std::string>& environment, const std::vector<std::string>& args,
              std::string& errors);

// Counts pixels equal to a colour.
int CountPixels(const std::vector<std::uint32_t>& pixels, std::uint32_t rgb);
inline std::uint32_t PixelAt(const std::vector<std::uint32_t>& pixels, int x, int y) {
    return pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
}

// Starts the platform in a temporary folder; ends it and removes the folder.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string folder_;  // the temporary working directory
    bool started_ = false;
};

// A PlatformTest for a fixture of another kind to hold (a parameterised one
// that sets the environment before the platform starts): it starts and ends
// the platform when the fixture says.
struct HeldPlatform : PlatformTest {
    void SetUpHere() { SetUp(); }
    void TearDownHere() { TearDown(); }
    void TestBody() override {}
};

}  // namespace sdltest

#endif
