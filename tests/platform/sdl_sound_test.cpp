// Sound on the SDL backend (SDL's dummy audio driver): MP3 loading, instances,
// looping, stopping, long tracks streamed, and the start
// without a sound device. (Broken files: sdl_broken_files_test.cpp.)
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_test_support.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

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
    EXPECT_FALSE(platform::sdl_testing::SoundStreams(effect));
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
    ASSERT_TRUE(platform::sdl_testing::SoundStreams(track));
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

TEST_F(SoundTest, LongTracksStreamLoadAtOnceAndPlayOneInstance) {
    MAKE_MP3_OR_SKIP("music.mp3", 12.0, 128);
    ASSERT_GE(sdltest::FileSize("music.mp3"), 128 * 1024);
    auto start = std::chrono::steady_clock::now();
    int music = LoadSoundFile("music.mp3", 3, -1);
    auto loadTime = std::chrono::steady_clock::now() - start;
    ASSERT_GE(music, 0);
    EXPECT_TRUE(platform::sdl_testing::SoundStreams(music));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(loadTime).count(), 100)
        << "the load does not decode the track";
    ASSERT_EQ(PlaySoundHandle(music, PlayModeLoop, 1), 0);
    EXPECT_EQ(SoundInstanceCount(music), 1) << "it plays at once";
    ASSERT_EQ(PlaySoundHandle(music, PlayModeLoop, 1), 0);
    EXPECT_EQ(SoundInstanceCount(music), 1) << "started again from the beginning, not twice";
    // Another track takes the mixer's music; stopping the first leaves it playing.
    int other = LoadSoundFile("music.mp3", 3, -1);
    ASSERT_EQ(PlaySoundHandle(other, PlayModeLoop, 1), 0);
    EXPECT_EQ(SoundInstanceCount(music), 0);
    EXPECT_EQ(StopSoundHandle(music), 0);
    EXPECT_EQ(SoundInstanceCount(other), 1);
    StopSoundHandle(other);
    EXPECT_EQ(SoundInstanceCount(other), 0);
}

TEST_F(SoundTest, TheWindowInTheBackgroundPausesEverySoundWhereItIs) {
    MAKE_MP3_OR_SKIP("effect.mp3", 2.0);
    MAKE_MP3_OR_SKIP("music.mp3", 12.0, 128);
    const int effect = LoadSoundFile("effect.mp3", 3, -1);
    const int music = LoadSoundFile("music.mp3", 3, -1);
    ASSERT_EQ(PlaySoundHandle(effect, PlayModeLoop, 1), 0);
    ASSERT_EQ(PlaySoundHandle(music, PlayModeLoop, 1), 0);
    const auto channels = platform::sdl_testing::SoundInstanceChannels(effect);
    ASSERT_EQ(channels.size(), 1u);
    auto window = [](SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(what);
        SDL_PushEvent(&event);
        platform::sdl_testing::HandlePendingEvents();
    };
    const std::pair<SDL_WindowEventID, SDL_WindowEventID> aways[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
        {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
        {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
    };
    for (const auto& [away, back] : aways) {
        SCOPED_TRACE(away);
        window(away);
        EXPECT_EQ(Mix_Paused(channels[0]), 1);
        EXPECT_EQ(Mix_PausedMusic(), 1);
        window(back);
        EXPECT_EQ(Mix_Paused(channels[0]), 0);
        EXPECT_EQ(Mix_PausedMusic(), 0);
        // The same instances go on: nothing was stopped or started again.
        EXPECT_EQ(platform::sdl_testing::SoundInstanceChannels(effect), channels);
        EXPECT_EQ(SoundInstanceCount(music), 1);
    }
}

// A streamed track played looped, recorded by SDL's disk driver (as fast as
// the mixer can go): 4 s of a 440 Hz tone, whole periods, so that every
// stretch of a period, across each seam too, holds the tone's peak.
TEST_F(SoundTest, AStreamedTrackLoopsWithoutAGap) {
    MAKE_MP3_OR_SKIP("loop.mp3", 4.0, 320);
    ASSERT_GE(sdltest::FileSize("loop.mp3"), 128 * 1024);
    EndPlatform();
    started_ = false;
    const std::string recording = folder_ + "/audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    ASSERT_EQ(InitPlatform(), 0);
    started_ = true;
    const int track = LoadSoundFile("loop.mp3", 3, -1);
    ASSERT_TRUE(platform::sdl_testing::SoundStreams(track));
    ASSERT_EQ(PlaySoundHandle(track, PlayModeLoop, 1), 0);
    const long wanted = 12L * 44100 * 4;
    for (int waited = 0; sdltest::FileSize(recording) < wanted && waited < 20000; waited += 20) {
        SDL_Delay(20);
    }
    EndPlatform();
    started_ = false;
    std::ifstream in(recording, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> left(bytes.size() / 4);
    for (size_t i = 0; i < left.size(); ++i) {
        std::memcpy(&left[i], bytes.data() + 4 * i, 2);
    }
    const auto first = std::find_if(left.begin(), left.end(), [](std::int16_t s) { return std::abs(s) > 100; });
    ASSERT_GE(left.end() - first, 10L * 44100) << "less than two loops recorded";
    const std::vector<std::int16_t> heard(first, first + 10L * 44100);  // across two seams, at 4 s and 8 s
    int peak = 0;
    for (std::int16_t s : heard) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    int quiet = 0;
    for (size_t from = 0; from + 100 <= heard.size(); from += 100) {
        int loudest = 0;
        for (size_t i = from; i < from + 100; ++i) {
            loudest = std::max(loudest, std::abs(static_cast<int>(heard[i])));
        }
        if (loudest < peak / 2 && ++quiet <= 3) {
            ADD_FAILURE() << "a quiet stretch at " << static_cast<double>(from) / 44100 << " s";
        }
    }
    EXPECT_EQ(quiet, 0);
}

TEST_F(SoundTest, EndPlatformWhileATrackPlaysReturns) {
    MAKE_MP3_OR_SKIP("music.mp3", 12.0, 128);
    const int music = LoadSoundFile("music.mp3", 3, -1);
    ASSERT_GE(music, 0);
    ASSERT_EQ(PlaySoundHandle(music, PlayModeLoop, 1), 0);
    EndPlatform();
    started_ = false;
}

TEST_F(SoundTest, ProgramEndingWithTracksLoadedWithoutEndPlatformExitsCleanly) {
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
