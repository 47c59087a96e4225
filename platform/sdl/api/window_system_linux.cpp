// The window system on Linux: an X11 or Wayland display named by the
// environment. Another copy's window is left where it is: the window
// manager decides what comes to the front.
#include "platform/sdl/api/window_system.h"

#include <cstdlib>
#include <cstring>

namespace sdl {
namespace {

bool HasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool MessageBoxesShown() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && *driver != '\0' && std::strcmp(driver, "x11") != 0 &&
        std::strcmp(driver, "wayland") != 0) {
        return false;
    }
    return HasEnvironment("DISPLAY") || HasEnvironment("WAYLAND_DISPLAY");
}

void BringRunningCopyForward() {}

}  // namespace sdl
