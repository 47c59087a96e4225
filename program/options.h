// The program's command line: --help and --version, nothing for the game.
#ifndef NIKU_PROGRAM_OPTIONS_H
#define NIKU_PROGRAM_OPTIONS_H

namespace program {

// True when the game should start (no arguments). Otherwise false with the
// exit code: 0 after printing the help or the version to standard output,
// 2 after one line on standard error for an unknown option or argument.
bool HandleOptions(int argc, char** argv, int& exitCode);

}  // namespace program

#endif
