// The score notation that the synthesiser reads, and the rendering of what
// it accepts (when short enough to render at fuzzing speed).
#include "tools/synth/render.h"
#include "tools/synth/score.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Names the broken rule on stderr before aborting, and unlike assert still works when NDEBUG is
// defined.
void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

// A low sample rate: short scores render at fuzzing speed.
constexpr int Rate = 8000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    synth::Score score;
    try {
        // ScoreError is the one accepted way to refuse a text; any other exception escapes and
        // ends the run as a finding.
        score = synth::ParseScore(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.mml");
    } catch (const synth::ScoreError&) {
        return 0;
    }
    Check(!score.notes.empty(), "a score without notes was accepted");
    for (const synth::Note& note : score.notes) {
        Check(score.instruments.count(note.instrument) == 1, "a note of an undefined instrument");
        Check(note.midi >= 0 && note.midi <= 127, "a note out of range");
        Check(note.lengthTicks > 0 && note.startSec >= 0, "a note of no length or before the start");
        // The slack of a microsecond allows for rounding in the sums of seconds.
        Check(note.startSec + note.lengthSec <= score.lengthSec + 1e-6, "a note past the score's end");
    }
    const long frames = synth::RenderedFrames(score, Rate);
    Check(frames >= 0, "a negative length");
    // At most Rate frames is one second of sound, 8000 frames; the note count is limited too,
    // since many notes can crowd into that second.
    if (frames <= Rate && score.notes.size() <= 64) {
        const synth::Audio audio = synth::RenderScore(score, Rate);
        // Equal channel lengths must be settled first, because the loop below indexes both by the
        // left one's size.
        Check(static_cast<long>(audio.left.size()) == frames && audio.right.size() == audio.left.size(),
              "rendered length differs from RenderedFrames");
        for (std::size_t i = 0; i < audio.left.size(); ++i) {
            // Tested before the range: a NaN fails every comparison and would otherwise be
            // reported as clipping.
            Check(std::isfinite(audio.left[i]) && std::isfinite(audio.right[i]), "a sample is not a number");
            Check(std::abs(audio.left[i]) <= 1.0f && std::abs(audio.right[i]) <= 1.0f, "a sample clips");
        }
    }
    return 0;
}
