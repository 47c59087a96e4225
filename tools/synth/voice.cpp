// Oscillators (band-limited where it matters), the envelope and the
// one-pole filters of a single note.
#include "tools/synth/voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {
namespace {

// Correction that takes the step out of a naive saw or pulse edge.
double PolyBlep(double t, double dt) {
    // The result is nonzero only within one sample step of the phase wrap. It climbs from 0 to 1
    // just before the wrap and from -1 back to 0 just after it, so callers add it for an upward
    // step and subtract it for a downward one.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The 4 ms floor keeps a very short note, or one with a zero gate, from vanishing.
double GateSeconds(const Note& note) { return std::max(0.004, note.lengthSec * note.gate); }

// Level of the envelope while the key is held, t seconds after the start.
double HeldLevel(const Instrument& inst, double t) {
    const double attack = std::max(0.0005, inst.attackMs / 1000.0);
    if (t < attack) return t / attack;
    const double decay = std::max(0.001, inst.decayMs / 1000.0);
    // The factor -3 leaves about 5% of the drop after one decay time: with sustain 0.7 the level
    // is then about 0.715.
    return inst.sustain + (1.0 - inst.sustain) * std::exp(-3.0 * (t - attack) / decay);
}

// Release starts from the level reached at the gate, so a note cut off during its attack does not
// jump. The fall is squared: halfway through, a quarter of that level is left.
double Envelope(const Instrument& inst, double t, double gate) {
    if (t < gate) return HeldLevel(inst, t);
    const double release = std::max(0.001, inst.releaseMs / 1000.0);
    const double x = std::min(1.0, (t - gate) / release);
    return HeldLevel(inst, gate) * (1.0 - x) * (1.0 - x);
}

// Smoothing factor of a one-pole filter with the given cutoff.
double PoleFactor(double hz, int rate) {
    return 1.0 - std::exp(-2.0 * std::numbers::pi * hz / rate);
}

}  // namespace

// The release floor must match the one in Envelope, or the buffer would end before the level
// reaches 0.
double VoiceSeconds(const Note& note, const Instrument& inst) {
    return GateSeconds(note) + std::max(0.001, inst.releaseMs / 1000.0);
}

std::vector<float> RenderVoice(const Note& note, const Instrument& inst, int rate, unsigned seed) {
    const double gate = GateSeconds(note);
    const auto frames = static_cast<std::size_t>(std::ceil(VoiceSeconds(note, inst) * rate));
    std::vector<float> out(frames);

    // A factor of 1.0 makes the low-pass copy its input, so it needs no switch in the loop.
    const double lowA = inst.lowpassHz > 0 ? PoleFactor(inst.lowpassHz, rate) : 1.0;
    const double highA = inst.highpassHz > 0 ? PoleFactor(inst.highpassHz, rate) : 0.0;
    const double bendTau = std::max(0.001, inst.bendMs / 1000.0);
    const double slideSpan = std::max(0.001, note.lengthSec);
    double phase = 0.0;
    double noise = 0.0;
    // Starting at 1 makes the first sample draw a random value instead of playing silence.
    double noiseClock = 1.0;
    unsigned state = seed * 2654435761u + 12345u;
    double low = 0.0;
    double highLow = 0.0;

    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        // A bend of 12 starts an octave up and has about 4.4 semitones left after bendMs. The
        // slide stays at its full value during the release.
        double pitch = note.midi + inst.bendSemis * std::exp(-t / bendTau) +
                       note.slideSemis * std::min(1.0, t / slideSpan);
        if (note.vibratoCents > 0) {
            pitch += note.vibratoCents / 100.0 * std::sin(2.0 * std::numbers::pi * inst.vibratoHz * t);
        }
        // Cycles per sample, capped at half the sample rate.
        const double dt = std::min(0.5, MidiToHz(pitch) / rate);

        double x = 0.0;
        switch (inst.wave) {
        case Wave::Sine: x = std::sin(2.0 * std::numbers::pi * phase); break;
        case Wave::Triangle: x = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; break;
        case Wave::Saw: x = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
        case Wave::Pulse: {
            const double duty = std::clamp(inst.duty, 0.02, 0.98);
            // The upward edge is at phase 0 and the downward one at duty. The fmod moves the
            // latter to 0 for PolyBlep: duty 0.25 at phase 0.25 gives 0.
            x = (phase < duty ? 1.0 : -1.0) + PolyBlep(phase, dt) -
                PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
            break;
        }
        case Wave::Noise: {
            // A new random value sixteen times a cycle: higher notes hiss brighter.
            noiseClock += std::min(1.0, dt * 16.0);
            if (noiseClock >= 1.0) {
                noiseClock -= std::floor(noiseClock);
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                noise = static_cast<double>(state) / 2147483647.5 - 1.0;
            }
            x = noise;
            break;
        }
        }
        // Adding up steps keeps the wave continuous while the pitch moves.
        phase += dt;
        phase -= std::floor(phase);

        low += lowA * (x - low);
        x = low;
        if (highA > 0) {
            // Subtracting a low-passed copy leaves the highs.
            highLow += highA * (x - highLow);
            x -= highLow;
        }
        out[i] = static_cast<float>(x * Envelope(inst, t, gate) * inst.gain);
    }
    return out;
}

}  // namespace synth
