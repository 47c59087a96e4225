// niku-synth: renders a score file to a WAV file.
//   niku-synth SCORE.mml OUT.wav
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/synth/render.h"
#include "tools/synth/score.h"
#include "tools/synth/wav.h"

// Reads the whole score file into memory, parses it, renders it at 44100 frames a second and
// writes the WAV, each step feeding the next. Returns 0 on success, 2 for a wrong argument count
// and 1 when opening, parsing, rendering or writing fails, with a message on stderr.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: niku-synth SCORE.mml OUT.wav\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot open\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        const synth::Score score = synth::ParseScore(text.str(), argv[1]);
        const synth::Audio audio = synth::RenderScore(score, 44100);
        std::string error;
        if (!synth::WriteWav(audio, argv[2], error)) {
            std::cerr << error << '\n';
            return 1;
        }
    } catch (const synth::ScoreError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
