// The score notation: pitches, lengths, rests, ties, repeats and the
// messages a bad score gets.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/synth/score.h"

namespace {

using synth::ParseScore;
using synth::Score;
using synth::ScoreError;

// At 120 beats a minute a quarter note is 96 ticks and 0.5 s, which the expected times below rest
// on.
const char* kHeader = "#tempo 120\n@1 sine\n";

Score Parse(const std::string& track) { return ParseScore(std::string(kHeader) + "A " + track + "\n", "t.mml"); }

struct OneNote {
    const char* mml;
    int midi;
    long ticks;
};

TEST(ScoreNotes, PitchAndLengthOfASingleNote) {
    // A whole note is 384 ticks, so c+8 is 384 / 8 = 48 and g#12 is 384 / 12 = 32. Each dot adds
    // half of the previous addition: f8.. is 48 + 24 + 12 = 84. Octave 4 starts at MIDI 60; k2
    // raises the c there to 62, and < before g# drops it from 68 to 56.
    const OneNote cases[] = {
        {"o4 a4", 69, 96},     {"o4 c+8", 61, 48},   {"o5 b-2", 82, 192},  {"o3 e4.", 52, 144},
        {"l16 o4 c", 60, 24},  {"o4 >c1", 72, 384},  {"o4 <g#12", 56, 32}, {"k2 o4 c", 62, 96},
        {"o4 f8..", 65, 84},   {"l8. o2 d", 38, 72},
    };
    for (const OneNote& c : cases) {
        SCOPED_TRACE(c.mml);
        const Score score = Parse(c.mml);
        ASSERT_EQ(score.notes.size(), 1u);
        EXPECT_EQ(score.notes[0].midi, c.midi);
        EXPECT_EQ(score.notes[0].lengthTicks, c.ticks);
        EXPECT_NEAR(score.notes[0].lengthSec, c.ticks / 192.0, 1e-9);  // 120 bpm: a quarter is 0.5 s
    }
}

// Twelve semitones double the frequency. MIDI 60 lies nine semitones below 69, giving 440 /
// 2^(9/12), about 261.63 Hz.
TEST(ScoreNotes, FrequencyOfConcertPitchAndItsOctaves) {
    EXPECT_NEAR(synth::MidiToHz(69), 440.0, 1e-9);
    EXPECT_NEAR(synth::MidiToHz(81), 880.0, 1e-9);
    EXPECT_NEAR(synth::MidiToHz(60), 261.6256, 1e-3);
}

TEST(ScoreNotes, RestMovesTimeOnWithoutSounding) {
    const Score score = Parse("c4 r8 d4");
    ASSERT_EQ(score.notes.size(), 2u);
    // The quarter gives 96 ticks and the eighth rest 48, or 0.5 + 0.25 = 0.75 s; the last quarter
    // ends the track at 1.25 s.
    EXPECT_EQ(score.notes[1].startTick, 96 + 48);
    EXPECT_NEAR(score.notes[1].startSec, 0.75, 1e-9);
    EXPECT_NEAR(score.trackSeconds.at("A"), 1.25, 1e-9);
}

TEST(ScoreNotes, TieJoinsNotesOfOnePitchIntoOne) {
    // The second note may repeat the pitch, leave it out or stand apart with spaces; each form
    // gives 96 + 48 = 144 ticks.
    for (const char* mml : {"c4&c8", "c4&8", "c4 & c8"}) {
        SCOPED_TRACE(mml);
        const Score score = Parse(mml);
        ASSERT_EQ(score.notes.size(), 1u);
        EXPECT_EQ(score.notes[0].lengthTicks, 144);
    }
}

TEST(ScoreNotes, RepeatPlaysItsBodyTheGivenNumberOfTimes) {
    // One outer pass is c8 plus two d16, three notes in 48 + 2 * 24 = 96 ticks. Three passes make
    // nine notes, so e is note 9 and starts at tick 288.
    const Score score = Parse("[c8 [d16]2]3 e");
    ASSERT_EQ(score.notes.size(), 10u);
    EXPECT_EQ(score.notes[9].midi, 64);
    EXPECT_EQ(score.notes[9].startTick, 3 * 96);
}

// The first quarter keeps its 0.5 s at 120; at t60 the same 96 ticks last 1 s.
TEST(ScoreNotes, TempoChangeAffectsSecondsButNotTicks) {
    const Score score = Parse("c4 t60 c4");
    ASSERT_EQ(score.notes.size(), 2u);
    EXPECT_NEAR(score.notes[1].startSec, 0.5, 1e-9);
    EXPECT_NEAR(score.notes[1].lengthSec, 1.0, 1e-9);
    EXPECT_EQ(score.notes[1].lengthTicks, 96);
}

TEST(ScoreNotes, TrackLinesOfOneNameContinueEachOther) {
    const Score score =
        ParseScore(std::string(kHeader) + "A o5 c4\nB o3 c2\nA d4\n", "t.mml");
    ASSERT_EQ(score.notes.size(), 3u);
    // A's second note comes before B's note in the list, although B's line stands earlier in the
    // text and its note starts sooner.
    EXPECT_EQ(score.notes[1].track, "A");
    EXPECT_EQ(score.notes[1].midi, 74);  // the octave carries over to the next line
    EXPECT_NEAR(score.lengthSec, 1.0, 1e-9);
}

// Duty and sustain are written as percentages and stored as fractions, 25 as 0.25 and 60 as 0.6,
// while release, low-pass and bend keep the written number.
TEST(ScoreNotes, InstrumentSettingsAreRead) {
    const Score score = ParseScore("@3 pulse duty=25 a=4 d=90 s=60 r=70 lp=3000 bend=12\nA @3 c\n", "t.mml");
    const synth::Instrument& inst = score.instruments.at(3);
    EXPECT_EQ(inst.wave, synth::Wave::Pulse);
    EXPECT_DOUBLE_EQ(inst.duty, 0.25);
    EXPECT_DOUBLE_EQ(inst.sustain, 0.6);
    EXPECT_DOUBLE_EQ(inst.releaseMs, 70);
    EXPECT_DOUBLE_EQ(inst.lowpassHz, 3000);
    EXPECT_DOUBLE_EQ(inst.bendSemis, 12);
    EXPECT_EQ(score.notes.at(0).instrument, 3);
}

// The message need only be part of the error text, so a case may leave out the file, line and
// column.
struct BadScore {
    const char* text;
    const char* message;
};

TEST(ScoreErrors, NameThePlaceAndTheReason) {
    // Lines and columns count from 1. A bad number is reported where the number stands: in "A c7"
    // the 7 is column 4. An undefined instrument is reported at the note that needs it, column 6,
    // not at its @2. The last two cases reach different limits: 64 * 64 * 64 = 262144 whole notes
    // stay under a million commands but last far over ten minutes, while the empty nested repeats
    // take no time and only the command limit can stop them.
    const BadScore cases[] = {
        {"@1 sine\nA c4 x4\n", "t.mml:2:6: unknown command 'x'"},
        {"@1 organ\n", "t.mml:1:1: unknown waveform 'organ'"},
        {"@1 sine wobble=3\n", "unknown instrument setting 'wobble'"},
        {"@1 sine\nA @2 c\n", "t.mml:2:6: instrument @2 is not defined"},
        {"@1 sine\nA c7\n", "t.mml:2:4: length 7 is not a division of a whole note"},
        {"@1 sine\nA [c d\n", "'[' without its ']'"},
        {"@1 sine\nA c d]\n", "']' without its '['"},
        {"@1 sine\nA v16 c\n", "'v' takes 0 to 15, not 16"},
        {"@1 sine\nA c4&d4\n", "a tie joins two notes of the same pitch"},
        {"@1 sine\n  A c4\n  A  q9\n", "t.mml:3:7: 'q' takes 1 to 8, not 9"},
        {"@1 sine\nA c4&r4\n", "a tie cannot lead into a rest"},
        {"@1 sine\nA c4&\n", "the track ends inside a tie"},
        {"@1 sine\nA o\n", "expected a number after 'o'"},
        {"@1 sine\nA o9 b\n", "note out of range"},
        {"#loop\n@1 sine\nA c4 c4\nB c4\n", "t.mml:4:1: track B lasts 0.5 s but the longest lasts 1 s"},
        {"#swing 3\n", "unknown directive '#swing'"},
        {"@1 sine\nc4\n", "t.mml:2:1: a line starts with #, @, ; or a track name in capitals"},
        {"@1 sine\n", "the score has no notes"},
        {"@1e40 sine\n", "t.mml:1:1: an instrument takes 0 to 999, not 1e40"},
        {"@1 sine r=1e300\n", "'r' takes 0 to 10000, not 1e300"},
        {"@1 sine gain=-1\n", "'gain' takes 0 to 10, not -1"},
        {"#gain 1e308\n", "#gain takes 0 to 10, not 1e308"},
        {"@1 sine\nA l1 [[[c]64]64]64\n", "t.mml:2:9: the track lasts over 10 minutes"},
        {"@1 sine\nA [[[[[]64]64]64]64]64\n", "the repeats unfold to over a million commands"},
    };
    for (const BadScore& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseScore(c.text, "t.mml");
            // Reached only when the bad score was accepted; the loop still goes on to the
            // remaining cases.
            ADD_FAILURE() << "no error";
        } catch (const ScoreError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
