// The window system on Windows: the desktop is always there. The running
// copy's window is found by SDL's window class and the game's title, put
// back from the task bar when it is minimised, and brought to the front.
#include "platform/sdl/api/window_system.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace sdl {

bool MessageBoxesShown() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver == nullptr || *driver == '\0' || std::strcmp(driver, "windows") == 0;
}

void BringRunningCopyForward() {
    HWND window = FindWindowW(L"SDL_app", L"Niku Matsuri");
    if (window == nullptr) {
        return;
    }
    if (IsIconic(window)) {
        ShowWindow(window, SW_RESTORE);
    }
    SetForegroundWindow(window);
}

}  // namespace sdl
