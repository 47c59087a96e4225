// The levels of the built sounds, as the game decodes them: the music sits
// at one loudness with headroom above it, the effects stand out over the
// loudest stretch of the play track, and the play and title tracks are long
// enough to be heard over and over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "tests/content/decoded_sound.h"

namespace {

struct Levels {
    double peakDb = -200.0;     // the largest sample of either channel, dBFS
    double rmsDb = -200.0;      // root mean square of both channels over the whole sound, dBFS
    double loudestDb = -200.0;  // the loudest 100 ms (root mean square, both channels), dBFS
    double seconds = 0.0;       // length
};

double ToDb(double amplitude) { return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -200.0; }

Levels Measure(const DecodedSound& sound) {
    Levels levels;
    const std::size_t frames = sound.left.size();
    levels.seconds = static_cast<double>(frames) / kDecodeRate;
    // Energy of each frame (both channels), and its running sum for the windows.
    std::vector<double> energy(frames + 1, 0.0);
    double peak = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double l = sound.left[i] / 32768.0;
        const double r = sound.right[i] / 32768.0;
        peak = std::max({peak, std::abs(l), std::abs(r)});
        energy[i + 1] = energy[i] + (l * l + r * r) / 2.0;
    }
    levels.peakDb = ToDb(peak);
    levels.rmsDb = ToDb(std::sqrt(energy[frames] / static_cast<double>(std::max<std::size_t>(frames, 1))));
    const std::size_t window = kDecodeRate / 10;
    double loudest = 0.0;
    for (std::size_t start = 0; start + window <= frames; start += kDecodeRate / 1000) {
        loudest = std::max(loudest, (energy[start + window] - energy[start]) / static_cast<double>(window));
    }
    levels.loudestDb = ToDb(std::sqrt(loudest));
    return levels;
}

Levels MeasureFile(const std::string& name) {
    const DecodedSound decoded = DecodeSound(std::string(NIKU_GAME_DIR) + "/音楽/" + name + ".mp3");
    EXPECT_TRUE(decoded.ok) << name << ": " << decoded.error;
    return Measure(decoded);
}

struct Track {
    const char* name;
    double minSeconds;  // the shortest it may be
};

const Track kMusic[] = {
    {"main_back", 60.0}, {"title_back", 40.0}, {"gameover_back", 20.0}, {"gameover_hiscore_back", 20.0}};
const char* const kEffects[] = {"get_stake", "lost_stake", "get_sarada"};

// The loudness every track is made for, the band around it, and the
// headroom above every peak.
constexpr double kMusicRmsDb = -18.0;
constexpr double kMusicRmsBandDb = 1.5;
constexpr double kPeakCeilingDb = -3.0;

void PrintTo(const Track& t, std::ostream* out) { *out << t.name; }

class MusicLevels : public testing::TestWithParam<Track> {};

TEST_P(MusicLevels, SitsAtTheMusicLoudnessWithHeadroomAndLastsLongEnough) {
    const Track& track = GetParam();
    const Levels levels = MeasureFile(track.name);
    EXPECT_NEAR(levels.rmsDb, kMusicRmsDb, kMusicRmsBandDb);
    EXPECT_LE(levels.peakDb, kPeakCeilingDb);
    EXPECT_GE(levels.seconds, track.minSeconds);
}

INSTANTIATE_TEST_SUITE_P(GameFolder, MusicLevels, testing::ValuesIn(kMusic),
                         [](const testing::TestParamInfo<Track>& info) { return std::string(info.param.name); });

// The effects sound during play, over the play track. Each one's loudest
// 100 ms is at least 3 dB above the loudest 100 ms of that track (so it is
// heard even over the track's loudest stretch) and not more than 12 dB above
// it, and its peak keeps the same headroom as the music's.
TEST(EffectLevels, StandOutOverThePlayTrackWithHeadroom) {
    const double loudestMusic = MeasureFile(kMusic[0].name).loudestDb;
    ASSERT_GT(loudestMusic, kMusicRmsDb - 6.0) << "the music is missing or silent";
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        const Levels levels = MeasureFile(name);
        EXPECT_GE(levels.loudestDb, loudestMusic + 3.0) << "loudest music " << loudestMusic << " dBFS";
        EXPECT_LE(levels.loudestDb, loudestMusic + 12.0) << "loudest music " << loudestMusic << " dBFS";
        EXPECT_LE(levels.peakDb, kPeakCeilingDb);
    }
}

}  // namespace
