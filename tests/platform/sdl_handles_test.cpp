// Handles on the SDL backend: a picture, sound or font handle of -1 (a failed
// load) or one never given out makes every operation do nothing and return -1,
// and leaves the pictures, sounds and fonts in use alone.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_test_support.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace hooks = platform::sdl_testing;

class HandlesTest : public sdltest::PlatformTest {};

TEST_F(HandlesTest, MinusOneAndUnknownHandlesDoNothingAndGiveMinusOne) {
    // One loaded picture, sound and font, in use, so that a bad handle has
    // something it could wrongly reach.
    sdltest::WriteSolidPng("red.png", 8, 8, 0xFFFF0000, false);
    const int picture = LoadImageFile("red.png", 0);
    ASSERT_GE(picture, 0);
    const int font = CreateFontToHandle(sdltest::Cp932("メイリオ").c_str(), 20, -1, FontTypeAntialiased, -1, -1, 0, -1);
    ASSERT_GE(font, 0);
    const bool haveLame = sdltest::WriteSineMp3("tone.mp3", 1.0);
    const int sound = haveLame ? LoadSoundFile("tone.mp3", 3, -1) : -1;
    if (haveLame) {
        ASSERT_GE(sound, 0);
        ASSERT_EQ(PlaySoundHandle(sound, PlayModeLoop, 1), 0);
    }
    ClearBackBuffer();
    ASSERT_EQ(DrawImageAt(10, 10, picture, 0), 0);
    ASSERT_EQ(DrawFormattedTextToHandle(100, 10, MakeColor(255, 255, 255), font, "%d", 42), 0);

    // Handles never given out: -1, the one after the handle in use, one far
    // beyond; and 0 for pictures, which are numbered from 1.
    const std::vector<int> notPictures = {-1, 0, picture + 1, 12345};
    const std::vector<int> notSounds = {-1, sound + 1, 12345};
    const std::vector<int> notFonts = {-1, font + 1, 12345};
    struct Operation {
        const char* name;
        const std::vector<int>& badHandles;
        int (*call)(int handle);
    };
    const Operation operations[] = {
        {"DrawImageAt, transparent", notPictures, [](int h) { return DrawImageAt(0, 0, h, 1); }},
        {"DrawImageAt, opaque", notPictures, [](int h) { return DrawImageAt(0, 0, h, 0); }},
        {"DrawImageStretched", notPictures, [](int h) { return DrawImageStretched(0, 0, 100, 100, h, 1); }},
        {"PlaySoundHandle, once", notSounds, [](int h) { return PlaySoundHandle(h, PlayModeOnce, 1); }},
        {"PlaySoundHandle, looped", notSounds, [](int h) { return PlaySoundHandle(h, PlayModeLoop, 1); }},
        {"StopSoundHandle", notSounds, [](int h) { return StopSoundHandle(h); }},
        {"DrawFormattedTextToHandle", notFonts,
         [](int h) { return DrawFormattedTextToHandle(0, 0, MakeColor(255, 255, 255), h, "%d", 5); }},
    };
    for (const Operation& operation : operations) {
        for (int bad : operation.badHandles) {
            SCOPED_TRACE(std::string(operation.name) + " given " + std::to_string(bad));
            const std::vector<std::uint32_t> pixels = hooks::ReadBackBufferPixels();
            const std::vector<int> channels = hooks::SoundInstanceChannels(sound);
            const int playing = Mix_Playing(-1);
            EXPECT_EQ(operation.call(bad), -1);
            EXPECT_TRUE(hooks::ReadBackBufferPixels() == pixels) << "it drew";
            EXPECT_EQ(hooks::SoundInstanceChannels(sound), channels) << "it stopped or restarted the sound in use";
            EXPECT_EQ(Mix_Playing(-1), playing) << "it started or stopped a channel";
        }
    }
    if (haveLame) {
        EXPECT_EQ(hooks::SoundInstanceCount(sound), 1) << "the loaded sound played on throughout";
    } else {
        GTEST_SKIP() << "lame is not installed: the sound rows ran with no sound loaded";
    }
}

}  // namespace
