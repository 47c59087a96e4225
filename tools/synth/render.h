// Turns a score into stereo samples.
#pragma once

#include <vector>

#include "tools/synth/score.h"

namespace synth {

struct Audio {
    int rate = 44100;
    std::vector<float> left;
    std::vector<float> right;
};

// Number of sample frames RenderScore gives: for a looping score exactly
// its length, otherwise until the last release has died away.
long RenderedFrames(const Score& score, int rate);

// Mixes every note. A looping score has the tails that ring past its end
// added onto its start, so that its last sample leads into its first.
Audio RenderScore(const Score& score, int rate);

}  // namespace synth
