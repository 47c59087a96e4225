// Mixing the notes of a score, folding a loop's tail onto its start, and
// the master gain with a soft limit.
#include "tools/synth/render.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/voice.h"

namespace synth {
namespace {

// Linear up to 0.8, then bends smoothly towards 1: never clips.
float SoftLimit(double x) {
    const double magnitude = std::abs(x);
    if (magnitude <= 0.8) return static_cast<float>(x);
    // An input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.952. At 0.8 the curve has the value 0.8
    // and slope 1, so both pieces join without a corner.
    const double bent = 0.8 + 0.2 * std::tanh((magnitude - 0.8) / 0.2);
    return static_cast<float>(x < 0 ? -bent : bent);
}

// The start is rounded just as in RenderScore, so the buffer length and the place where a voice is
// mixed agree.
long EndFrame(const Note& note, const Instrument& inst, int rate) {
    return std::lround(note.startSec * rate) +
           static_cast<long>(std::ceil(VoiceSeconds(note, inst) * rate));
}

}  // namespace

long RenderedFrames(const Score& score, int rate) {
    if (score.loop) return std::lround(score.lengthSec * rate);
    long end = 0;
    for (const Note& note : score.notes) {
        end = std::max(end, EndFrame(note, score.instruments.at(note.instrument), rate));
    }
    return end + rate / 100;  // a short breath of silence after the last sound
}

Audio RenderScore(const Score& score, int rate) {
    const long frames = RenderedFrames(score, rate);
    long bufferFrames = frames;
    // In a looping score a tail can ring past the end, so the buffer may be longer than the result
    // until it is folded.
    for (const Note& note : score.notes) {
        bufferFrames = std::max(bufferFrames, EndFrame(note, score.instruments.at(note.instrument), rate));
    }
    std::vector<double> left(static_cast<std::size_t>(bufferFrames)), right(left.size());

    for (const Note& note : score.notes) {
        const std::vector<float> voice = RenderVoice(note, score.instruments.at(note.instrument), rate, note.seed);
        // Pan -1 to 1 becomes an angle of 0 to pi/2, which keeps the summed power constant. With
        // the factor sqrt2 a centred note gets exactly its volume on both sides; at full left it
        // is 1.414 times the volume and 0.
        const double angle = (note.pan + 1.0) * std::numbers::pi / 4.0;
        const double gainL = note.volume * std::cos(angle) * std::numbers::sqrt2;
        const double gainR = note.volume * std::sin(angle) * std::numbers::sqrt2;
        const auto start = static_cast<std::size_t>(std::lround(note.startSec * rate));
        for (std::size_t i = 0; i < voice.size() && start + i < left.size(); ++i) {
            left[start + i] += voice[i] * gainL;
            right[start + i] += voice[i] * gainR;
        }
    }

    if (score.loop && frames > 0) {
        // The remainder also handles tails longer than the loop: with 1000 frames, frame 2300
        // lands on 300. Targets lie below frames and sources at or above it, so nothing is folded
        // twice.
        for (std::size_t i = static_cast<std::size_t>(frames); i < left.size(); ++i) {
            left[i % static_cast<std::size_t>(frames)] += left[i];
            right[i % static_cast<std::size_t>(frames)] += right[i];
        }
    }

    Audio audio;
    audio.rate = rate;
    audio.left.resize(static_cast<std::size_t>(frames));
    audio.right.resize(audio.left.size());
    // Gain and limit come after folding, so the limiter sees the full sum.
    for (std::size_t i = 0; i < audio.left.size(); ++i) {
        audio.left[i] = SoftLimit(left[i] * score.gain);
        audio.right[i] = SoftLimit(right[i] * score.gain);
    }
    return audio;
}

}  // namespace synth
