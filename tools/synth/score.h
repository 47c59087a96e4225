// A score: instruments and the notes of every track, parsed from our
// MML-style text notation (see content/music/README.md for the notation).
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace synth {

// Oscillator shapes an instrument can use.
enum class Wave { Sine, Triangle, Saw, Pulse, Noise };

// A sound: a waveform with an envelope, optional filters and pitch bend.
struct Instrument {
    Wave wave = Wave::Pulse;
    double duty = 0.5;        // pulse width, 0..1 (pulse only)
    double attackMs = 2.0;    // rise from 0 to full level
    double decayMs = 80.0;    // fall from full level to the sustain level
    double sustain = 0.7;     // level held while the note sounds, 0..1
    double releaseMs = 60.0;  // fall to 0 after the note ends
    double lowpassHz = 0.0;   // one-pole low-pass cutoff, 0 = off
    double highpassHz = 0.0;  // one-pole high-pass cutoff, 0 = off
    double bendSemis = 0.0;   // pitch offset at the attack, decaying to 0
    double bendMs = 30.0;     // time constant of that decay
    double vibratoHz = 5.5;   // rate of the vibrato the score asks for (y)
    double gain = 1.0;        // loudness of the instrument
};

// One sounded note (rests are not stored; they only move time on).
struct Note {
    std::string track;
    int midi = 69;              // MIDI note number, 69 = A4 = 440 Hz
    long startTick = 0;         // 96 ticks to a quarter note
    long lengthTicks = 0;       // written length, ties included
    double startSec = 0.0;
    double lengthSec = 0.0;
    double gate = 1.0;          // part of the written length that sounds (q/8)
    double volume = 1.0;        // v/15
    double pan = 0.0;           // -1 left .. +1 right
    double slideSemis = 0.0;    // glide over the written length
    double vibratoCents = 0.0;  // vibrato depth
    int instrument = 1;
    unsigned seed = 1;          // makes the noise of this note repeatable
};

struct Score {
    bool loop = false;   // the piece repeats: its tail folds onto its start
    double gain = 0.8;   // master gain
    std::map<int, Instrument> instruments;
    std::vector<Note> notes;                       // in track order, then time
    std::map<std::string, double> trackSeconds;    // length of each track
    double lengthSec = 0.0;                        // the longest track
};

// A score that cannot be read; what() is "name:line:column: reason".
class ScoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a whole score. sourceName prefixes error messages.
Score ParseScore(std::string_view text, const std::string& sourceName);

// Frequency in hertz of a (possibly fractional) MIDI note number.
double MidiToHz(double midi);

}  // namespace synth
