// Writing audio as a 16-bit stereo PCM WAV file.
#pragma once

#include <string>

#include "tools/synth/render.h"

namespace synth {

// Writes the file; returns false (and leaves a reason in error) on failure.
bool WriteWav(const Audio& audio, const std::string& path, std::string& error);

}  // namespace synth
