// The SDL backend started once for a whole fuzz run, the same whatever the
// caller's environment: SDL's dummy video and audio drivers, none of the
// caller's SDL hints, displays or message buses, a fresh temporary folder as
// the working directory (with the lock file and the XDG folders in it), the
// platform ended at exit.
#ifndef NIKU_FUZZ_HEADLESS_PLATFORM_H
#define NIKU_FUZZ_HEADLESS_PLATFORM_H

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Starts the platform; ends the program with a message when it cannot.
void StartHeadlessPlatform();

// Writes the input to the file (in the working directory), whole.
void WriteInputFile(const char* name, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz

#endif
