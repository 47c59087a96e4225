// One note played by one instrument: oscillator, envelope, filters.
#pragma once

#include <vector>

#include "tools/synth/score.h"

namespace synth {

// Samples of the note from its start until its release ends (mono, before
// volume and pan). The same seed gives the same noise.
std::vector<float> RenderVoice(const Note& note, const Instrument& inst, int rate, unsigned seed);

// Seconds the note sounds, release included.
double VoiceSeconds(const Note& note, const Instrument& inst);

}  // namespace synth
