// The M key's mute on the SDL backend: what M does to the mixer and to the
// keys the game reads, and the line of settings.txt that remembers it between
// runs (and the mute file of earlier versions, folded into it).
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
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

using platform::sdl_testing::HandlePendingEvents;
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
    std::string SettingsFile() const { return folder_ + "/config/niku-matsuri/settings.txt"; }
    // The settings file's mute line, or "(none)".
    std::string MuteLine() const {
        const std::string text = Contents(SettingsFile());
        const std::size_t at = text.find("mute ");
        return at == std::string::npos ? "(none)" : text.substr(at, text.find('\n', at) - at);
    }
    // Presses M (and lets go), and lets the platform handle it as a frame does.
    static void PressM() {
        PushKeyEvent(SDL_SCANCODE_M, true);
        PushKeyEvent(SDL_SCANCODE_M, false);
        HandlePendingEvents();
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
    EXPECT_EQ(MuteLine(), "(none)");
    // The music's own level at full volume; the volumes kept scale it and the effects.
    const int music = Mix_VolumeMusic(-1);
    ASSERT_GT(music, 0);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
    EndPlatform();
    started_ = false;
    std::ofstream(SettingsFile()) << "music 5\neffects 6\n";
    ASSERT_EQ(InitPlatform(), 0);
    started_ = true;
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME * 6 / 10);
    EXPECT_EQ(Mix_VolumeMusic(-1), music * 5 / 10);
    PressM();
    EXPECT_TRUE(SoundMuted());
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0) << "the streamed tracks are silenced too";
    EXPECT_EQ(MuteLine(), "mute yes");
    PressM();
    EXPECT_FALSE(SoundMuted());
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME * 6 / 10);
    EXPECT_EQ(Mix_VolumeMusic(-1), music * 5 / 10);
    EXPECT_EQ(MuteLine(), "mute no");
    EXPECT_NE(Contents(SettingsFile()).find("music 5\neffects 6\n"), std::string::npos) << "the volumes are kept";
}

TEST_F(MuteTest, MNeverReachesTheGameAndHeldMTogglesOnce) {
    PushKeyEvent(SDL_SCANCODE_M, true);
    HandlePendingEvents();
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
    HandlePendingEvents();
    EXPECT_EQ(IsKeyHeld(KeyM), 0);
    EXPECT_TRUE(SoundMuted());
    PushKeyEvent(SDL_SCANCODE_M, false);
    // Other keys read as ever while the sound is muted.
    PushKeyEvent(SDL_SCANCODE_RETURN, true);
    HandlePendingEvents();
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
    if (!sdltest::WriteSineMp3("tone.mp3", 2.0)) {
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

// How a run starts from what earlier runs left: the settings' mute line, or
// the mute file of an earlier version, which is folded into settings.txt and
// removed; in a run of its own (to see its standard error).
TEST(MuteKept, TheSettingsLineOrAnEarlierVersionsFileGivesTheMute) {
    struct Case {
        const char* what;
        const char* settings;  // settings.txt, nullptr: none
        const char* oldFile;   // the earlier version's mute file; nullptr: none; "/": a folder in its place
        int status;            // the helper's: 10 on, 11 muted
        bool oldFileStays;     // the old file is still there afterwards
        const char* muteLine;  // settings.txt's mute line afterwards ("" for no settings.txt)
    };
    const Case cases[] = {
        {"nothing kept", nullptr, nullptr, 10, false, "mute no"},
        {"muted in the settings", "mute yes\n", nullptr, 11, false, "mute yes"},
        {"on in the settings", "mute no\n", nullptr, 10, false, "mute no"},
        {"an old file, muted", nullptr, "1\n", 11, false, "mute yes"},
        {"an old file, muted, no line end", nullptr, "1", 11, false, "mute yes"},
        {"an old file, on", "x 0\ny 0\nwidth 640\nheight 480\nfullscreen no\nmute yes\n", "0\n", 10, false,
         "mute no"},
        {"an old file that says nothing usable", nullptr, "yes\n", 10, false, "mute no"},
        {"an empty old file", nullptr, "", 10, false, "mute no"},
        {"a folder in the old file's place", nullptr, "/", 10, true, "mute no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = sdltest::MakeTempFolder();
        const std::string config = folder + "/config/niku-matsuri";
        std::filesystem::create_directories(config);
        if (c.settings != nullptr) {
            std::ofstream(config + "/settings.txt", std::ios::binary) << c.settings;
        }
        if (c.oldFile != nullptr && std::string(c.oldFile) == "/") {
            std::filesystem::create_directory(config + "/mute");
        } else if (c.oldFile != nullptr) {
            std::ofstream(config + "/mute", std::ios::binary) << c.oldFile;
        }
        std::string errors;
        const int status = sdltest::RunHelper({"NIKU_MATSURI_LOCK=" + folder + "/lock", "SDL_VIDEODRIVER=dummy",
                                               "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + folder + "/config"},
                                              {"mute-state"}, errors);
        EXPECT_EQ(status, c.status) << errors;
        EXPECT_EQ(errors, "");
        EXPECT_EQ(std::filesystem::exists(config + "/mute"), c.oldFileStays);
        const std::string text = Contents(config + "/settings.txt");
        EXPECT_NE(text.find(std::string(c.muteLine) + "\n"), std::string::npos) << text;
        sdltest::RemoveFolder(folder);
    }
}

TEST(MuteKept, NoPlaceToKeepItStillMutesWithALine) {
    const std::string folder = sdltest::MakeTempFolder();
    std::ofstream(folder + "/not-a-folder") << "x";
    std::string errors;
    int status = sdltest::RunHelper({"NIKU_MATSURI_LOCK=" + folder + "/lock", "SDL_VIDEODRIVER=dummy",
                                     "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + folder + "/not-a-folder"},
                                    {"press-m"}, errors);
    sdltest::RemoveFolder(folder);
    EXPECT_EQ(status, 11) << errors;
    EXPECT_NE(errors.find("cannot keep the settings"), std::string::npos) << errors;
}

}  // namespace
