// The window system on Windows: the desktop is always there. The running
// copy's window is found by SDL's window class and the game's title (which
// says more while the game is paused or ending: its beginning is enough),
// put back from the task bar when it is minimised, and brought to the front.
#include "platform/sdl/api/window_system.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace sdl {
namespace {

constexpr const wchar_t* GameTitle = L"Niku Matsuri";

// EnumWindows' callback: stops at the game's window of another process.
BOOL CALLBACK FindGameWindow(HWND window, LPARAM found) {
    wchar_t name[64] = {};
    wchar_t title[128] = {};
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() || GetClassNameW(window, name, 64) == 0 ||
        std::wcscmp(name, L"SDL_app") != 0) {
        return TRUE;
    }
    GetWindowTextW(window, title, 128);
    if (std::wcsncmp(title, GameTitle, std::wcslen(GameTitle)) != 0) {
        return TRUE;
    }
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

}  // namespace

bool MessageBoxesShown() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver == nullptr || *driver == '\0' || std::strcmp(driver, "windows") == 0;
}

void BringRunningCopyForward() {
    HWND window = nullptr;
    EnumWindows(FindGameWindow, reinterpret_cast<LPARAM>(&window));
    if (window == nullptr) {
        return;
    }
    if (IsIconic(window)) {
        ShowWindow(window, SW_RESTORE);
    }
    SetForegroundWindow(window);
}

}  // namespace sdl
