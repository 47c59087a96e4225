// The game's clock.
#include "platform/sdl/files/files.h"

#include <chrono>
#include <optional>

namespace sdl {
namespace {

// The moment the clock counts from: the platform's own start (or the first
// clock read, should the game read the clock before InitPlatform). So the
// 31-bit value cannot wrap within a play session of less than 24 days.
std::optional<std::chrono::steady_clock::time_point> clockStart;

}  // namespace

void StartClock() {
    if (!clockStart) {
        clockStart = std::chrono::steady_clock::now();
    }
}

int ClockMilliseconds() {
    StartClock();
    auto elapsed = std::chrono::steady_clock::now() - *clockStart;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return static_cast<int>(static_cast<unsigned long long>(ms) & 0x7FFFFFFFull);
}

}  // namespace sdl
