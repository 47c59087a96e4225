// Every sound of the game folder decodes as the game decodes it: effects are
// short, music is long, starts exactly where the score starts (no encoder
// delay left in front) and comes round from its end to its start without a
// jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "tests/content/decoded_sound.h"
#include "tools/synth/render.h"
#include "tools/synth/score.h"

namespace {

struct Sound {
    const char* name;
    bool music;
};

const Sound kSounds[] = {
    {"main_back", true},  {"title_back", true},  {"gameover_back", true}, {"gameover_hiscore_back", true},
    {"get_stake", false}, {"lost_stake", false}, {"get_sarada", false},
};

void PrintTo(const Sound& s, std::ostream* out) { *out << s.name; }

synth::Score ReadScore(const std::string& name) {
    const std::string path = std::string(NIKU_MUSIC_SOURCE_DIR) + "/" + name + ".mml";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return synth::ParseScore(text.str(), path);
}

DecodedSound Decode(const std::string& name) {
    return DecodeSound(std::string(NIKU_GAME_DIR) + "/音楽/" + name + ".mp3");
}

// Largest step between neighbouring samples among the count on each side
// of the seam (not across it).
int LargestStepNearSeam(const std::vector<std::int16_t>& s, std::size_t count) {
    int largest = 0;
    for (std::size_t i = 1; i < count; ++i) {
        largest = std::max(largest, std::abs(s[i] - s[i - 1]));
        const std::size_t j = s.size() - i;
        largest = std::max(largest, std::abs(s[j] - s[j - 1]));
    }
    return largest;
}

class SoundFile : public testing::TestWithParam<Sound> {};

TEST_P(SoundFile, DecodesToTheRenderedLength) {
    const Sound& sound = GetParam();
    const DecodedSound decoded = Decode(sound.name);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    const long rendered = synth::RenderedFrames(ReadScore(sound.name), kDecodeRate);
    EXPECT_NEAR(static_cast<double>(decoded.left.size()), static_cast<double>(rendered), 4.0);
    const double seconds = static_cast<double>(decoded.left.size()) / kDecodeRate;
    if (sound.music) {
        EXPECT_GE(seconds, 20.0);
    } else {
        EXPECT_LT(seconds, 1.0);
        EXPECT_GT(seconds, 0.1);
    }
}

TEST_P(SoundFile, IsAudibleAndNeverClips) {
    const DecodedSound decoded = Decode(GetParam().name);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    int peak = 0;
    for (const std::int16_t s : decoded.left) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 6000);
    EXPECT_LT(peak, 32767);
}

TEST_P(SoundFile, StartsWhereTheScoreStarts) {
    const Sound& sound = GetParam();
    const DecodedSound decoded = Decode(sound.name);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    const synth::Audio audio = synth::RenderScore(ReadScore(sound.name), kDecodeRate);
    // The lag at which the decoded start best matches the rendered start.
    const long window = 8192;
    ASSERT_GT(static_cast<long>(decoded.left.size()), window + 2400);
    long bestLag = 9999;
    double best = -1e300;
    for (long lag = -1200; lag <= 1200; ++lag) {
        double sum = 0.0;
        for (long i = 1200; i < window + 1200; ++i) {
            sum += audio.left[static_cast<std::size_t>(i)] * decoded.left[static_cast<std::size_t>(i + lag)];
        }
        if (sum > best) {
            best = sum;
            bestLag = lag;
        }
    }
    EXPECT_EQ(bestLag, 0);
}

class MusicFile : public testing::TestWithParam<Sound> {};

TEST_P(MusicFile, LoopsWithoutAJumpAtTheSeam) {
    const DecodedSound decoded = Decode(GetParam().name);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    for (const auto* channel : {&decoded.left, &decoded.right}) {
        const int seam = std::abs(channel->front() - channel->back());
        const int typical = LargestStepNearSeam(*channel, 2048);
        EXPECT_LE(seam, std::max(typical, 16)) << "step across the seam " << seam
                                               << ", largest step near it " << typical;
    }
}

// Root-mean-square difference between decoded and rendered samples over
// the stretch [from, from + count), wrapping round the end of the loop.
double Mismatch(const DecodedSound& decoded, const synth::Audio& rendered, std::size_t from, std::size_t count) {
    const std::size_t length = rendered.left.size();
    double sum = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = (from + k) % length;
        const double d = decoded.left[i] / 32768.0 - rendered.left[i];
        sum += d * d;
    }
    return std::sqrt(sum / static_cast<double>(count));
}

// Across the seam the decoded music follows the rendered loop (whose end
// leads into its start, see the synthesiser's tests) as closely as it does
// anywhere else: the encoder has neither cut nor padded the ends.
TEST_P(MusicFile, FollowsTheLoopAcrossTheSeamAsElsewhere) {
    const Sound& sound = GetParam();
    const DecodedSound decoded = Decode(sound.name);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    const synth::Audio rendered = synth::RenderScore(ReadScore(sound.name), kDecodeRate);
    ASSERT_EQ(decoded.left.size(), rendered.left.size());
    const std::size_t length = rendered.left.size();
    const std::size_t span = 2048;
    const double seam = Mismatch(decoded, rendered, length - span, 2 * span);
    double inside = 0.0;
    for (std::size_t at = length / 8; at < length - 2 * span; at += length / 8) {
        inside = std::max(inside, Mismatch(decoded, rendered, at, 2 * span));
    }
    EXPECT_LE(seam, 1.5 * inside + 1e-3) << "seam " << seam << ", elsewhere at most " << inside;
}

std::string Name(const testing::TestParamInfo<Sound>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(GameFolder, SoundFile, testing::ValuesIn(kSounds), Name);
INSTANTIATE_TEST_SUITE_P(GameFolder, MusicFile, testing::ValuesIn(kSounds, kSounds + 4), Name);

}  // namespace
