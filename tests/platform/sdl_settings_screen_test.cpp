// The settings screen (F1) on the SDL backend, driven by key events queued
// before the frame's event pump takes them: what it changes (the volumes
// heard at once, the keys, kept in settings.txt as it closes) and that
// nothing of it reaches the game.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_test_support.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

namespace {

using platform::sdl_testing::HandlePendingEvents;
using platform::sdl_testing::PushKeyEvent;

class SettingsScreenTest : public sdltest::PlatformTest {
protected:
    std::string Settings() const {
        std::ifstream in(folder_ + "/config/niku-matsuri/settings.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Presses each key (and lets it go but the last), then lets a frame's
    // event pump take them all: F1 opens the screen, which takes the rest.
    static void Press(std::initializer_list<SDL_Scancode> keys) {
        for (SDL_Scancode key : keys) {
            PushKeyEvent(key, true);
            if (key != *std::prev(keys.end())) {
                PushKeyEvent(key, false);
            }
        }
        HandlePendingEvents();
    }
    static std::array<unsigned char, KeyCount> Read() {
        std::array<unsigned char, KeyCount> keys{};
        EXPECT_EQ(ReadKeyboardState(keys.data()), 0);
        return keys;
    }
};

TEST_F(SettingsScreenTest, VolumesAreHeardAtOnceAndKeptWhenItClosesAndNoKeyReachesTheGame) {
    const int music = Mix_VolumeMusic(-1);
    ASSERT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
    // Music three down, Effects one down, then Escape, still held, closes it.
    Press({SDL_SCANCODE_F1, SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN,
           SDL_SCANCODE_LEFT, SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(Mix_VolumeMusic(-1), music * 7 / 10);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME * 9 / 10);
    const std::string text = Settings();
    EXPECT_NE(text.find("music 7\neffects 9\n"), std::string::npos) << text;
    const auto keys = Read();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 1), 0) << "the Escape that closed it is not the game's";
    EXPECT_EQ(IsKeyHeld(KeyEscape), 0);
    EXPECT_FALSE(platform::sdl_testing::WindowClosing()) << "Escape in the screen does not end the game";
    // Once let go and pressed again, Escape is the game's.
    PushKeyEvent(SDL_SCANCODE_ESCAPE, false);
    PushKeyEvent(SDL_SCANCODE_ESCAPE, true);
    HandlePendingEvents();
    EXPECT_EQ(IsKeyHeld(KeyEscape), 1);
    // M still mutes on top of the volumes.
    Press({SDL_SCANCODE_M});
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
}

TEST_F(SettingsScreenTest, AKeyTakenForAnActionReadsAsItAndSurvivesARestart) {
    // Up's entry, its second key, Enter, then W; F1 closes.
    Press({SDL_SCANCODE_F1, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RETURN,
           SDL_SCANCODE_W, SDL_SCANCODE_F1});
    EXPECT_NE(Settings().find("key up Up W\n"), std::string::npos) << Settings();
    PushKeyEvent(SDL_SCANCODE_F1, false);
    for (int start = 0; start < 2; ++start) {
        for (SDL_Scancode key : {SDL_SCANCODE_W, SDL_SCANCODE_UP}) {
            PushKeyEvent(key, true);
            HandlePendingEvents();
            const auto keys = Read();
            EXPECT_EQ(keys[KeyUp], 1) << SDL_GetScancodeName(key) << " start " << start;
            EXPECT_EQ(std::count(keys.begin(), keys.end(), 1), 1) << SDL_GetScancodeName(key);
            PushKeyEvent(key, false);
            HandlePendingEvents();
        }
        EndPlatform();
        ASSERT_EQ(InitPlatform(), 0);
    }
    // Escape while a key is awaited gives up; F1, F11 and M are not taken.
    Press({SDL_SCANCODE_F1, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN, SDL_SCANCODE_F11,
           SDL_SCANCODE_M, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_ESCAPE});
    EXPECT_NE(Settings().find("key up Up W\n"), std::string::npos) << Settings();
}

TEST_F(SettingsScreenTest, ThePadsDPadMovesThroughItAndBCloses) {
    PushKeyEvent(SDL_SCANCODE_F1, true);
    PushKeyEvent(SDL_SCANCODE_F1, false);
    for (auto button : {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                        SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP,
                        SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_B}) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERBUTTONDOWN;
        event.cbutton.button = static_cast<Uint8>(button);
        event.cbutton.state = SDL_PRESSED;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    HandlePendingEvents();
    // Effects two down, Music one up (already at 10), then B closed it.
    EXPECT_NE(Settings().find("music 10\neffects 8\n"), std::string::npos) << Settings();
    Press({SDL_SCANCODE_DOWN});
    EXPECT_EQ(Read()[KeyDown], 1) << "the screen is closed: the keys are the game's again";
}

TEST_F(SettingsScreenTest, DefaultsBringBackTheKeysAndTheVolumes) {
    Press({SDL_SCANCODE_F1, SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN,
           SDL_SCANCODE_S, SDL_SCANCODE_F1});
    EXPECT_NE(Settings().find("music 9\n"), std::string::npos) << Settings();
    EXPECT_NE(Settings().find("key up S\n"), std::string::npos) << Settings();
    // Up from the first entry goes round to Close; Defaults is the one above it.
    Press({SDL_SCANCODE_F1, SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_RETURN, SDL_SCANCODE_DOWN,
           SDL_SCANCODE_RETURN});
    EXPECT_NE(Settings().find("music 10\neffects 10\nkey up Up\nkey down Down\nkey enter Return\n"
                              "key escape Escape\n"),
              std::string::npos)
        << Settings();
    PushKeyEvent(SDL_SCANCODE_RETURN, false);
    PushKeyEvent(SDL_SCANCODE_S, true);
    HandlePendingEvents();
    EXPECT_EQ(Read()[KeyS], 1);
}

}  // namespace
