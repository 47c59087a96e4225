// The loudest moment the game can make, played by the real backend and
// recorded by SDL's disk audio driver: the play track with three misses at
// once and one each of the other two effects, all starting on the same
// sample. (Each miss alone peaks 3 dB under full scale: three in step are
// far above it.) The mix must never reach full scale and must stay below
// -1 dBFS over every 100 ms.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/content/game_run.h"
#include "tests/platform/sdl_test_support.h"

namespace {

constexpr int kRate = 44100;

// The loudest 100 ms of interleaved stereo samples, root mean square, dBFS.
double LoudestTenthDb(const std::vector<std::int16_t>& samples) {
    const std::size_t window = 2 * kRate / 10;
    double sum = 0.0;
    double loudest = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double s = samples[i] / 32768.0;
        sum += s * s;
        if (i >= window) {
            const double old = samples[i - window] / 32768.0;
            sum -= old * old;
        }
        if (i + 1 >= window) {
            loudest = std::max(loudest, sum / static_cast<double>(window));
        }
    }
    return 10.0 * std::log10(std::max(loudest, 1e-20));
}

TEST(WorstCaseMix, NeverReachesFullScaleAndStaysUnderMinusOneDb) {
    GameRun run("disk");
    ASSERT_TRUE(run.started());
    ASSERT_STREQ(platform::sdl_testing::AudioDriver().c_str(), "disk");
    const int music = LoadSoundFile(sdltest::Cp932("音楽\\main_back.mp3").c_str(), 3, -1);
    const int miss = LoadSoundFile(sdltest::Cp932("音楽\\lost_stake.mp3").c_str(), 3, -1);
    const int steak = LoadSoundFile(sdltest::Cp932("音楽\\get_stake.mp3").c_str(), 3, -1);
    const int salad = LoadSoundFile(sdltest::Cp932("音楽\\get_sarada.mp3").c_str(), 3, -1);
    for (int sound : {music, miss, steak, salad}) {
        ASSERT_NE(sound, -1);
    }
    // The mixer's device (the first SDL_OpenAudioDevice gives 2) is held
    // while the five starts are made, so that they begin on one sample.
    const SDL_AudioDeviceID device = 2;
    ASSERT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_PLAYING);
    SDL_LockAudioDevice(device);
    EXPECT_EQ(PlaySoundHandle(music, PlayModeLoop, 1), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PlaySoundHandle(miss, PlayModeOnce, 1), 0);
    }
    EXPECT_EQ(PlaySoundHandle(steak, PlayModeOnce, 1), 0);
    EXPECT_EQ(PlaySoundHandle(salad, PlayModeOnce, 1), 0);
    EXPECT_EQ(platform::sdl_testing::SoundInstanceCount(miss), 3);
    const long before = run.RecordedBytes();
    SDL_UnlockAudioDevice(device);
    // Past the end of the longest effect (the driver keeps real time, or
    // falls behind it on a busy machine).
    const long wanted = before + 2L * 2 * 2 * kRate;
    for (int waited = 0; run.RecordedBytes() < wanted && waited < 20000; waited += 50) {
        SleepMilliseconds(50);
    }
    const std::vector<std::int16_t> heard = run.EndAndReadRecording();

    // From the first sound on: the five starts and their whole length.
    const auto first = std::find_if(heard.begin(), heard.end(), [](std::int16_t s) { return s != 0; });
    ASSERT_NE(first, heard.end()) << "nothing was recorded";
    const std::vector<std::int16_t> played(first, heard.end());
    ASSERT_GE(played.size(), static_cast<std::size_t>(2 * kRate)) << "less than a second recorded";
    int peak = 0;
    for (std::int16_t s : played) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    const double loudest = LoudestTenthDb(played);
    EXPECT_LT(peak, 32767) << "a sample at full scale";
    EXPECT_LT(loudest, -1.0);
    // The pile-up really happened and is held at the top: without the
    // limiter the same mix clips (full-scale samples, loudest 100 ms near
    // -3 dBFS).
    EXPECT_GT(peak, 24000);
    EXPECT_GT(loudest, -9.0);
}

}  // namespace
