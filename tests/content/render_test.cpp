// The synthesiser's output: the pitch and length it sounds, and a loop
// whose tail comes round to its start.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/synth/render.h"
#include "tools/synth/score.h"

namespace {

constexpr int kRate = 44100;

// Rising zero crossings of the left channel between two frames.
int RisingCrossings(const synth::Audio& audio, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (audio.left[i - 1] < 0.0f && audio.left[i] >= 0.0f) ++count;
    }
    return count;
}

TEST(Render, SineNoteSoundsAtItsPitch) {
    struct Case { const char* note; double hz; };
    for (const Case c : {Case{"o4 a2", 440.0}, Case{"o5 e2", 659.255}, Case{"o2 c2", 65.406}}) {
        SCOPED_TRACE(c.note);
        const auto score = synth::ParseScore(std::string("#tempo 120\n@1 sine a=1 d=1 s=100 r=5\nA q8 ") + c.note, "t");
        const synth::Audio audio = synth::RenderScore(score, kRate);
        // Count over 0.1 .. 0.9 s, well inside the one-second note.
        const int crossings = RisingCrossings(audio, kRate / 10, kRate * 9 / 10);
        EXPECT_NEAR(crossings, c.hz * 0.8, 2.0);
    }
}

TEST(Render, ShortScoreEndsWhenItsLastReleaseDies) {
    const auto score = synth::ParseScore("#tempo 120\n@1 triangle a=1 d=10 s=100 r=100\nA q8 c4 r4\n", "t");
    const synth::Audio audio = synth::RenderScore(score, kRate);
    // 0.5 s of note, 0.1 s of release, 0.01 s of silence; the rest is not rendered.
    EXPECT_NEAR(static_cast<double>(audio.left.size()), 0.61 * kRate, 2.0);
    EXPECT_EQ(static_cast<long>(audio.left.size()), synth::RenderedFrames(score, kRate));
    EXPECT_GT(std::abs(audio.left[kRate / 4]), 0.0f);
    EXPECT_EQ(audio.left[audio.left.size() - 10], 0.0f);
}

TEST(Render, LoopFoldsTheTailOntoTheStart) {
    // A single note in the last quarter of a whole note (2 s at 120 bpm)
    // with a long release: without the fold the loop would start in silence
    // and jump at the seam.
    const auto score = synth::ParseScore("#loop\n#tempo 120\n@1 sine a=1 d=1 s=100 r=300\nA r2. q8 o4 a4\n", "t");
    const synth::Audio audio = synth::RenderScore(score, kRate);
    ASSERT_EQ(audio.left.size(), 88200u);  // exactly the written length
    EXPECT_EQ(static_cast<long>(audio.left.size()), synth::RenderedFrames(score, kRate));
    float early = 0.0f;
    for (int i = 0; i < kRate / 20; ++i) early = std::max(early, std::abs(audio.left[i]));
    EXPECT_GT(early, 0.1f);  // the release rings on at the start
    const float seam = std::abs(audio.left.back() - audio.left.front());
    EXPECT_LT(seam, 2.0f * std::abs(audio.left[1] - audio.left[0]) + 1e-3f);
}

// The loop's end followed by its start must sound exactly like the piece
// played twice in a row, at the place where the second time begins.
TEST(Render, LoopSeamSoundsLikeThePiecePlayedOn) {
    const auto loop = synth::ParseScore(
        "#loop\n#tempo 150\n@1 saw r=400 lp=3000\n@2 noise d=300 s=0 r=300\n"
        "A @1 o4 l8 c e g >c< g e c4\nB @2 o6 [c4 r8 c8]2\n", "t");
    synth::Score twice = loop;
    twice.loop = false;
    for (synth::Note note : loop.notes) {
        note.startSec += loop.lengthSec;
        twice.notes.push_back(note);
    }
    const synth::Audio once = synth::RenderScore(loop, kRate);
    const synth::Audio played = synth::RenderScore(twice, kRate);
    const std::size_t length = once.left.size();
    ASSERT_GT(played.left.size(), 2 * length);
    float loudest = 0.0f;
    for (std::size_t k = 1; k <= 4000; ++k) {
        ASSERT_NEAR(once.left[length - k], played.left[length - k], 1e-5f) << k << " before the seam";
        ASSERT_NEAR(once.left[k - 1], played.left[length + k - 1], 1e-5f) << k << " after the seam";
        loudest = std::max(loudest, std::abs(once.left[k - 1]));
    }
    EXPECT_GT(loudest, 0.05f);  // the compared stretch is not silence
}

TEST(Render, LimiterKeepsLoudChordsInRange) {
    const auto score = synth::ParseScore("#gain 3\n@1 saw\nA c1\nB e1\nC g1\n", "t");
    const synth::Audio audio = synth::RenderScore(score, kRate);
    for (const float s : audio.left) ASSERT_LE(std::abs(s), 1.0f);
}

}  // namespace
