/*
 * Moves the process into a temporary folder that links to the built asset folders, starts the
 * platform there and reads back what SDL's disk driver wrote. The working folder and the
 * environment variables belong to the whole process, so two runs must not overlap. A failed step
 * in the constructor leaves started_ false, and the destructor then only leaves and removes the
 * folder.
 */
#include "tests/content/game_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/platform.h"
#include "tests/platform/sdl_test_support.h"

GameRun::GameRun(const std::string& audioDriver) {
    folder_ = sdltest::MakeTempFolder();
    for (const char* sub : {"素材", "音楽"}) {
        std::error_code error;
        std::filesystem::create_directory_symlink(std::filesystem::path(NIKU_GAME_DIR) / sub,
                                                  std::filesystem::path(folder_) / sub, error);
        if (error) {
            ADD_FAILURE() << "cannot link " << sub << ": " << error.message();
            return;
        }
    }
    if (chdir(folder_.c_str()) != 0) {
        ADD_FAILURE() << "cannot enter " << folder_;
        return;
    }
    sdltest::SetHeadlessEnvironment(folder_);
    // Set after the helper's settings so that the requested driver wins, and before InitPlatform
    // because SDL reads these variables when audio starts.
    setenv("SDL_AUDIODRIVER", audioDriver.c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", (folder_ + "/audio.raw").c_str(), 1);
    ChangeWindowMode(1);
    started_ = InitPlatform() == 0 && SetDrawTargetToBackBuffer(DrawTargetBackBuffer) == 0;
    EXPECT_TRUE(started_) << "the platform did not start";
}

long GameRun::RecordedBytes() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(folder_ + "/audio.raw", error);
    // A file that does not exist yet counts as 0 bytes.
    return error ? 0 : static_cast<long>(size);
}

std::vector<std::int16_t> GameRun::EndAndReadRecording() {
    if (started_) {
        EndPlatform();
        // Keeps the destructor from ending the platform a second time.
        started_ = false;
    }
    std::ifstream in(folder_ + "/audio.raw", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The low byte comes first: 0x34 0x12 becomes 0x1234. Without the unsigned casts a low
        // byte of 0x80 or more would sign-extend and overwrite the high byte.
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                               (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return samples;
}

GameRun::~GameRun() {
    if (started_) {
        EndPlatform();
    }
    // Step out first, so the folder being removed is not the working folder.
    if (chdir("/") != 0) {
        ADD_FAILURE() << "cannot leave " << folder_;
    }
    sdltest::RemoveFolder(folder_);
}
