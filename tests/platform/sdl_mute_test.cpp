// The M key's mute on the SDL backend: what M does to the mixer and to the
// keys the game reads, and the file that remembers it between runs.
#include "platform/platform.h"
#include "platform/sdl/sdl_testing.h"
#include "tests/platform/sdl_test_support.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using platform::sdl_testing::PushKeyEvent;
using platform::sdl_testing::SoundMuted;

// The contents of a file, or "(none)" when it cannot be read.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "(none)";
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MuteTest : public sdltest::PlatformTest {
protected:
    std::string MuteFile() const { return folder_ + "/config/niku-matsuri/mute"; }
    // Presses M (and lets go), and lets the platform handle it.
    static void PressM() {
        PushKeyEvent(SDL_SCANCODE_M, true);
        PushKeyEvent(SDL_SCANCODE_M, false);
        EXPECT_EQ(PumpWindowMessages(), 0);
    }
    void Restart() {
        EndPlatform();
        started_ = false;
        ASSERT_EQ(InitPlatform(), 0);
        started_ = true;
    }
};

TEST_F(MuteTest, MSilencesEverySoundAndBringsItsLevelBack) {
    EXPECT_FALSE(SoundMuted());
    EXPECT_EQ(Contents(MuteFile()), "(none)");
    // Whatever overall level the sound has stands in for the levels it may be given.
    Mix_MasterVolume(77);
    PressM();
    EXPECT_TRUE(SoundMuted());
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    EXPECT_EQ(Contents(MuteFile()), "1\n");
    PressM();
    EXPECT_FALSE(SoundMuted());
    EXPECT_EQ(Mix_MasterVolume(-1), 77);
    EXPECT_EQ(Contents(MuteFile()), "0\n");
    Mix_MasterVolume(MIX_MAX_VOLUME);  // the mixer keeps it after it closes
}

TEST_F(MuteTest, MNeverReachesTheGameAndHeldMTogglesOnce) {
    PushKeyEvent(SDL_SCANCODE_M, true);
    std::array<unsigned char, KeyCount> keys{};
    ASSERT_EQ(ReadKeyboardState(keys.data()), 0);
    EXPECT_EQ(keys[KeyM], 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 1), 0);
    EXPECT_EQ(IsKeyHeld(KeyM), 0);
    EXPECT_TRUE(SoundMuted());
    // The keyboard repeats a held key: the mute does not flicker.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.state = SDL_PRESSED;
    repeat.key.repeat = 1;
    repeat.key.keysym.scancode = SDL_SCANCODE_M;
    for (int i = 0; i < 3; ++i) {
        SDL_PushEvent(&repeat);
    }
    EXPECT_EQ(IsKeyHeld(KeyM), 0);
    EXPECT_TRUE(SoundMuted());
    PushKeyEvent(SDL_SCANCODE_M, false);
    // Other keys read as ever while the sound is muted.
    PushKeyEvent(SDL_SCANCODE_RETURN, true);
    EXPECT_EQ(IsKeyHeld(KeyEnter), 1);
    EXPECT_TRUE(SoundMuted());
}

TEST_F(MuteTest, MDoesNotEndTheWaitForAnyKey) {
    // M pressed and let go during the wait, then Enter a while later.
    std::atomic<bool> enterPushed{false};
    std::thread player([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PushKeyEvent(SDL_SCANCODE_M, true);
        PushKeyEvent(SDL_SCANCODE_M, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        enterPushed = true;
        PushKeyEvent(SDL_SCANCODE_RETURN, true);
    });
    EXPECT_EQ(WaitForAnyInput(), 0);
    EXPECT_TRUE(enterPushed) << "M ended the wait";
    player.join();
    EXPECT_TRUE(SoundMuted());  // M still mutes there
}

TEST_F(MuteTest, SoundsPlayOnUnheardWhileMuted) {
    sdltest::WriteSineWav("tone.wav", 2.0, 440.0);
    if (!sdltest::EncodeMp3("tone.wav", "tone.mp3", 64)) {
        GTEST_SKIP() << "lame is not installed";
    }
    int tone = LoadSoundFile("tone.mp3", 3, -1);
    ASSERT_GE(tone, 0);
    ASSERT_EQ(PlaySoundHandle(tone, PlayModeLoop, 1), 0);
    auto channels = platform::sdl_testing::SoundInstanceChannels(tone);
    ASSERT_EQ(channels.size(), 1u);
    PressM();
    ASSERT_TRUE(SoundMuted());
    EXPECT_EQ(platform::sdl_testing::SoundInstanceChannels(tone), channels);
    EXPECT_EQ(Mix_Volume(channels[0], -1), MIX_MAX_VOLUME);  // the channel keeps its own level
    PressM();
    EXPECT_EQ(platform::sdl_testing::SoundInstanceChannels(tone), channels);
}

TEST_F(MuteTest, TheChoiceOutlivesTheRun) {
    const int level = Mix_MasterVolume(-1);
    PressM();
    Restart();
    EXPECT_TRUE(SoundMuted());
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    PressM();
    EXPECT_EQ(Mix_MasterVolume(-1), level);
    Restart();
    EXPECT_FALSE(SoundMuted());
    EXPECT_EQ(Mix_MasterVolume(-1), level);
}

// What the game makes of each remembered file, in a run of its own (to see
// its standard error).
TEST(MuteFile, EachFileGivesItsMuteAndADamagedOneALine) {
    struct Case {
        const char* what;
        const char* contents;  // nullptr: no file; "/": a folder in its place
        int status;            // the helper's: 10 on, 11 muted
        int lines;             // lines on standard error
    };
    const Case cases[] = {
        {"no file", nullptr, 10, 0},
        {"muted", "1\n", 11, 0},
        {"muted, no line end", "1", 11, 0},
        {"on", "0\n", 10, 0},
        {"empty", "", 10, 1},
        {"a word", "yes\n", 10, 1},
        {"another number", "10\n", 10, 1},
        {"binary", "\x01\xff", 10, 1},
        {"a folder in its place", "/", 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = sdltest::MakeTempFolder();
        const std::string config = folder + "/config/niku-matsuri";
        std::filesystem::create_directories(config);
        if (c.contents != nullptr && std::string(c.contents) == "/") {
            std::filesystem::create_directory(config + "/mute");
        } else if (c.contents != nullptr) {
            std::ofstream(config + "/mute", std::ios::binary) << c.contents;
        }
        std::string errors;
        int status = sdltest::RunHelper({"NIKU_MATSURI_LOCK=" + folder + "/lock", "SDL_VIDEODRIVER=dummy",
                                         "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + folder + "/config"},
                                        {"mute-state"}, errors);
        EXPECT_EQ(status, c.status) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), c.lines) << errors;
        if (c.lines > 0) {
            EXPECT_NE(errors.find("niku-matsuri/mute"), std::string::npos) << errors;
        }
        // M puts a damaged file right.
        if (c.contents != nullptr && std::string(c.contents) != "/" && c.lines > 0) {
            status = sdltest::RunHelper({"NIKU_MATSURI_LOCK=" + folder + "/lock", "SDL_VIDEODRIVER=dummy",
                                         "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + folder + "/config"},
                                        {"press-m"}, errors);
            EXPECT_EQ(status, 11) << errors;
            EXPECT_EQ(Contents(config + "/mute"), "1\n");
        }
        sdltest::RemoveFolder(folder);
    }
}

TEST(MuteFile, NoPlaceToRememberStillMutesWithALine) {
    const std::string folder = sdltest::MakeTempFolder();
    std::ofstream(folder + "/not-a-folder") << "x";
    std::string errors;
    int status = sdltest::RunHelper({"NIKU_MATSURI_LOCK=" + folder + "/lock", "SDL_VIDEODRIVER=dummy",
                                     "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + folder + "/not-a-folder"},
                                    {"press-m"}, errors);
    sdltest::RemoveFolder(folder);
    EXPECT_EQ(status, 11) << errors;
    // One line for the mute (the window's settings say their own about the same folder).
    const std::string said = "cannot remember the mute";
    const std::size_t first = errors.find(said);
    EXPECT_NE(first, std::string::npos) << errors;
    EXPECT_EQ(errors.find(said, first + 1), std::string::npos) << errors;
}

}  // namespace
