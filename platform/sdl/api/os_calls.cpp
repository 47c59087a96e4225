// The clock and the few operating-system calls the game makes.
#include "platform/common/text_encoding.h"
#include "platform/platform.h"
#include "platform/sdl/files/files.h"

#include <SDL_timer.h>

#include <ctime>

int GetMilliseconds(int /*unused*/) {
    return sdl::ClockMilliseconds();
}

void SleepMilliseconds(int milliseconds) {
    // SDL_Delay takes an unsigned count, so a negative value would turn into a wait of weeks; zero
    // and below return at once.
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
    // Looks up the path after decoding, without the ContentFile step that loading uses.
    return sdl::FileExists(platform::DecodeGamePath(path)) ? 1 : 0;
}
