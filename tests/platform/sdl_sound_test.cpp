// Sound on the SDL backend (SDL's dummy audio driver): MP3 loading, instances,
// looping, stopping, background decoding of long tracks, and the start
// without a sound device. (Broken files: sdl_broken_files_test.cpp.)
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_test_support.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using platform::sdl_testing::SoundInstanceCount;

class SoundTest : public sdltest::PlatformTest {};

// Writes an MP3 of a sine tone; skips the test when lame is missing.
#define MAKE_MP3_OR_SKIP(...)                             \
    do {                                                  \
        if (!sdltest::WriteSineMp3(__VA_ARGS__)) {        \
            GTEST_SKIP() << "lame is not installed";      \
        }                                                 \
    } while (0)

TEST_F(SoundTest, FourthStartRestartsTheOldestInstanceAndStopStopsAll) {
    MAKE_MP3_OR_SKIP("effect.mp3", 2.0);
    int effect = LoadSoundFile("effect.mp3", 3, -1);
    ASSERT_GE(effect, 0);
    EXPECT_FALSE(platform::sdl_testing::SoundDecodesInBackground(effect));
    ASSERT_EQ(PlaySoundHandle(effect, PlayModeOnce, 1), 0);
    ASSERT_EQ(PlaySoundHandle(effect, PlayModeOnce, 1), 0);
    ASSERT_EQ(PlaySoundHandle(effect, PlayModeOnce, 1), 0);
    EXPECT_EQ(SoundInstanceCount(effect), 3);
    auto before = platform::sdl_testing::SoundInstanceChannels(effect);
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(PlaySoundHandle(effect, PlayModeOnce, 1), 0);
    EXPECT_EQ(SoundInstanceCount(effect), 3);
    auto after = platform::sdl_testing::SoundInstanceChannels(effect);
    // The oldest instance's channel now plays the newest instance.
    EXPECT_EQ(after, (std::vector<int>{before[1], before[2], before[0]}));
    ASSERT_EQ(StopSoundHandle(effect), 0);
    EXPECT_EQ(SoundInstanceCount(effect), 0);
}

TEST_F(SoundTest, OnceEndsAndLoopGoesOn) {
    MAKE_MP3_OR_SKIP("short.mp3", 0.3);
    int once = LoadSoundFile("short.mp3", 3, -1);
    int loop = LoadSoundFile("short.mp3", 3, -1);
    ASSERT_GE(once, 0);
    ASSERT_GE(loop, 0);
    PlaySoundHandle(once, PlayModeOnce, 1);
    PlaySoundHandle(loop, PlayModeLoop, 1);
    EXPECT_EQ(SoundInstanceCount(once), 1);
    EXPECT_EQ(SoundInstanceCount(loop), 1);
    SDL_Delay(1200);
    EXPECT_EQ(SoundInstanceCount(once), 0) << "a sound played once ends";
    EXPECT_EQ(SoundInstanceCount(loop), 1) << "a looped sound goes on";
    StopSoundHandle(loop);
    EXPECT_EQ(SoundInstanceCount(loop), 0);
}

TEST_F(SoundTest, DecodedSoundIsExactlyAsLongAsItsSourceSoLoopsHaveNoGap) {
    // The encoder's delay and padding are cut (the LAME tag), so a looped
    // track wraps from its last sample straight to its first.
    MAKE_MP3_OR_SKIP("one-second.mp3", 1.0);
    int sound = LoadSoundFile("one-second.mp3", 3, -1);
    ASSERT_GE(sound, 0);
    ASSERT_EQ(platform::sdl_testing::MixerRate(), 44100);
    EXPECT_NEAR(platform::sdl_testing::SoundSampleFrames(sound), 44100, 2);

    MAKE_MP3_OR_SKIP("track.mp3", 12.0, 128);
    int track = LoadSoundFile("track.mp3", 3, -1);
    ASSERT_TRUE(platform::sdl_testing::WaitForSoundReady(track, 10000));
    EXPECT_NEAR(platform::sdl_testing::SoundSampleFrames(track), 12 * 44100, 2);
}

TEST_F(SoundTest, OnlyTheFramesReachTheDecoder) {
    MAKE_MP3_OR_SKIP("plain.mp3", 0.5);
    std::ifstream in("plain.mp3", std::ios::binary);
    const std::string frames{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An ID3v2.3 tag of 16 bytes whose title frame claims 4352 (SDL_mixer's
    // tag reader would read past its buffer), and an ID3v1 tag at the end.
    const std::string title("TIT2\x00\x00\x11\x00\x00\x00\x00title", 16);
    const std::string id3v2 = std::string("ID3\x03\x00\x00\x00\x00\x00\x10", 10) + title;
    const std::string id3v1 = "TAG" + std::string(125, 'x');
    {
        std::ofstream out("tagged.mp3", std::ios::binary);
        out << id3v2 << frames << id3v1;
    }
    const int plain = LoadSoundFile("plain.mp3", 3, -1);
    const int tagged = LoadSoundFile("tagged.mp3", 3, -1);
    ASSERT_GE(plain, 0);
    ASSERT_GE(tagged, 0);
    EXPECT_EQ(platform::sdl_testing::SoundSampleFrames(tagged), platform::sdl_testing::SoundSampleFrames(plain));
}

TEST_F(SoundTest, LongTracksDecodeInTheBackgroundAndPlayWhenReady) {
    MAKE_MP3_OR_SKIP("music.mp3", 12.0, 128);
    ASSERT_GE(sdltest::FileSize("music.mp3"), 128 * 1024);
    auto start = std::chrono::steady_clock::now();
    int music = LoadSoundFile("music.mp3", 3, -1);
    auto loadTime = std::chrono::steady_clock::now() - start;
    ASSERT_GE(music, 0);
    EXPECT_TRUE(platform::sdl_testing::SoundDecodesInBackground(music));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(loadTime).count(), 250)
        << "the load does not wait for the decode";
    ASSERT_EQ(PlaySoundHandle(music, PlayModeLoop, 1), 0);
    ASSERT_TRUE(platform::sdl_testing::WaitForSoundReady(music, 10000));
    EXPECT_EQ(SoundInstanceCount(music), 1) << "the play asked for before the decode started";
    StopSoundHandle(music);
    EXPECT_EQ(SoundInstanceCount(music), 0);
}

TEST_F(SoundTest, StopBeforeTheDecodeEndsCancelsThePlay) {
    MAKE_MP3_OR_SKIP("music.mp3", 12.0, 128);
    int music = LoadSoundFile("music.mp3", 3, -1);
    ASSERT_GE(music, 0);
    PlaySoundHandle(music, PlayModeLoop, 1);
    StopSoundHandle(music);
    ASSERT_TRUE(platform::sdl_testing::WaitForSoundReady(music, 10000));
    EXPECT_EQ(SoundInstanceCount(music), 0);
}

TEST_F(SoundTest, EndPlatformWhileDecodingReturns) {
    MAKE_MP3_OR_SKIP("music.mp3", 12.0, 128);
    ASSERT_GE(LoadSoundFile("music.mp3", 3, -1), 0);
    ASSERT_GE(LoadSoundFile("music.mp3", 3, -1), 0);
    EndPlatform();
    started_ = false;
}

TEST_F(SoundTest, ProgramEndingWhileDecodingWithoutEndPlatformExitsCleanly) {
    MAKE_MP3_OR_SKIP("music.mp3", 12.0, 128);
    std::string errors;
    // The helper leaves on purpose without releasing anything: no leak check.
    int status = sdltest::RunHelper({"NIKU_MATSURI_LOCK=" + folder_ + "/other.lock",
                                     "ASAN_OPTIONS=detect_leaks=0"},
                                    {"load-and-exit", "music.mp3", "music.mp3", "music.mp3"}, errors);
    EXPECT_EQ(status, 4) << errors;
}

// Run with an audio driver that cannot open, as on a machine without a sound
// device: the game starts, silent, and says so in one line.
TEST(SoundStart, WithoutADeviceTheGameRunsSilentOnTheDummyDriver) {
    const std::string folder = sdltest::MakeTempFolder();
    std::string errors;
    const int status = sdltest::RunHelper({"NIKU_MATSURI_LOCK=" + folder + "/lock", "SDL_VIDEODRIVER=dummy",
                                           "SDL_AUDIODRIVER=no-such-device", "XDG_CONFIG_HOME=" + folder + "/config"},
                                          {"init"}, errors);
    sdltest::RemoveFolder(folder);
    EXPECT_EQ(status, 0) << errors;
    EXPECT_NE(errors.find("running silent"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

}  // namespace
