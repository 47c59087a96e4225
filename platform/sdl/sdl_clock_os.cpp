// The clock and the few operating-system calls the game makes.
#include "platform/common/text_encoding.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_state.h"

#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <optional>

namespace sdl {
namespace {

// The moment GetMilliseconds counts from: the platform's own start (or the
// first clock read, should the game read the clock before InitPlatform). So
// the 31-bit value cannot wrap within a play session of less than 24 days.
std::optional<std::chrono::steady_clock::time_point> clockStart;
// Added to every reading (moved only by AdvanceClock).
std::chrono::milliseconds clockAdvance{0};

}  // namespace

void StartClock() {
    if (!clockStart) {
        clockStart = std::chrono::steady_clock::now();
    }
}

void AdvanceClock(int milliseconds) {
    clockAdvance += std::chrono::milliseconds(milliseconds);
}

}  // namespace sdl

int GetMilliseconds(int /*unused*/) {
    sdl::StartClock();
    auto elapsed = std::chrono::steady_clock::now() - *sdl::clockStart + sdl::clockAdvance;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return static_cast<int>(static_cast<unsigned long long>(ms) & 0x7FFFFFFFull);
}

void SleepMilliseconds(int milliseconds) {
    if (milliseconds > 0) {
        SDL_Delay(static_cast<Uint32>(milliseconds));
    }
}

long long GetCalendarSeconds() {
    return static_cast<long long>(std::time(nullptr));
}

int PathFileExistsA(const char* path) {
    if (path == nullptr) {
        return 0;
    }
    struct stat info {};
    return stat(platform::DecodeGamePath(path).c_str(), &info) == 0 ? 1 : 0;
}
