// The window's size, place and full screen: the size of the first start,
// the settings kept between runs, full screen on and off, and the picture
// refitted whenever the window changes size.
#include "platform/sdl/display/window.h"

#include "platform/sdl/display/display.h"
#include "platform/sdl/display/present.h"
#include "platform/sdl/files/files.h"
#include "platform/sdl/x11/x11.h"

#include <algorithm>
#include <cstring>

namespace sdl {
namespace {

// The smallest client area the window may be given.
constexpr int MinimumWidth = 160;
constexpr int MinimumHeight = 120;

// The window and what it keeps of itself.
struct WindowState {
    SDL_Window* window = nullptr;  // the game's window, of any size (null: none)
    bool windowed = true;          // ChangeWindowMode: windowed, or full screen from the start
    WindowSettings plain;          // its last size and place while it was neither full screen,
                                   // maximised nor minimised (what is saved at the end)
    bool screenSized = false;      // full screen as a window of the screen's size (no window manager)
};

WindowState state;

}  // namespace

bool WindowFullScreenNow() {
    return state.window != nullptr &&
           (state.screenSized || (SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN) != 0 ||
            WindowManagerMadeFullScreen(state.window));
}

namespace {

// Notes the window's size and place, when it shows them as a plain window.
void KeepPlainGeometry() {
    const Uint32 flags = SDL_GetWindowFlags(state.window);
    if ((flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0 || WindowFullScreenNow()) {
        return;
    }
    SDL_GetWindowPosition(state.window, &state.plain.x, &state.plain.y);
    SDL_GetWindowSize(state.window, &state.plain.width, &state.plain.height);
}

SDL_Rect UsableBounds(int display) {
    SDL_Rect bounds{0, 0, ScreenWidth, ScreenHeight};
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
        SDL_GetDisplayBounds(display, &bounds);
    }
    return bounds;
}

// Physical pixels a screen coordinate (above 1 on a high-density display
// whose desktop counts in points).
double PixelsPerCoordinate() {
    int width = 0;
    int height = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSize(state.window, &width, &height);
    SDL_GetWindowSizeInPixels(state.window, &pixelWidth, &pixelHeight);
    return width > 0 && pixelWidth > width ? static_cast<double>(pixelWidth) / width : 1.0;
}

// The first start: the largest whole multiple of 640 x 480 pixels that fits
// the primary display's usable area, centred on it, with `scale` pixels a
// screen coordinate.
SDL_Rect FirstPlace(double scale) {
    const SDL_Rect usable = UsableBounds(0);
    const int multiple = std::max(1, std::min(static_cast<int>(usable.w * scale) / ScreenWidth,
                                              static_cast<int>(usable.h * scale) / ScreenHeight));
    const int width = static_cast<int>(ScreenWidth * multiple / scale);
    const int height = static_cast<int>(ScreenHeight * multiple / scale);
    return SDL_Rect{usable.x + (usable.w - width) / 2, usable.y + (usable.h - height) / 2, width, height};
}

// A remembered place brought onto the displays there are now: the display
// that holds its centre (else the primary one, centred on it), no larger
// than that display's usable area and wholly inside it.
SDL_Rect OnTheDisplays(const WindowSettings& settings) {
    const int centreX = settings.x + settings.width / 2;
    const int centreY = settings.y + settings.height / 2;
    int display = -1;
    for (int i = 0; i < SDL_GetNumVideoDisplays() && display < 0; ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && centreX >= bounds.x && centreX < bounds.x + bounds.w &&
            centreY >= bounds.y && centreY < bounds.y + bounds.h) {
            display = i;
        }
    }
    const SDL_Rect usable = UsableBounds(display < 0 ? 0 : display);
    SDL_Rect place{settings.x, settings.y, std::clamp(settings.width, MinimumWidth, std::max(MinimumWidth, usable.w)),
                   std::clamp(settings.height, MinimumHeight, std::max(MinimumHeight, usable.h))};
    if (display < 0) {
        place.x = usable.x + (usable.w - place.w) / 2;
        place.y = usable.y + (usable.h - place.h) / 2;
    }
    place.x = std::clamp(place.x, usable.x, std::max(usable.x, usable.x + usable.w - place.w));
    place.y = std::clamp(place.y, usable.y, std::max(usable.y, usable.y + usable.h - place.h));
    return place;
}

// The place kept is the inside of the window. A window manager that frames
// a new window at that place puts its frame there (the inside then lies
// lower and to the right by the frame's size): once the window is shown
// and SDL knows where the window manager put it and how large its frame
// is, a window away from its place is moved back, frame and all.
void PutBackInPlace() {
    if (WindowFullScreenNow() || (SDL_GetWindowFlags(state.window) & SDL_WINDOW_MAXIMIZED) != 0) {
        return;
    }
    SDL_PumpEvents();
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(state.window, &x, &y);
    if (x != state.plain.x || y != state.plain.y) {
        SDL_SetWindowPosition(state.window, state.plain.x, state.plain.y);
    }
}

void ShowPointer() {
    SDL_ShowCursor(WindowFullScreenNow() ? SDL_DISABLE : SDL_ENABLE);
}

// The window moved and sized to cover the display it is on.
void CoverDisplay() {
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(state.window);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) {
        return;
    }
    state.screenSized = true;
    SDL_SetWindowPosition(state.window, bounds.x, bounds.y);
    SDL_SetWindowSize(state.window, bounds.w, bounds.h);
}

// Full screen with no window manager to carry out SDL's request: the window
// itself moved and sized to cover its display, and on leaving given back
// the size and place it had (SDL's own full screen of a window that started
// in it is left first).
void ToggleScreenSized(bool leaving) {
    if (leaving) {
        if ((SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN) != 0) {
            SDL_SetWindowFullscreen(state.window, 0);
        }
        state.screenSized = false;
        SDL_SetWindowSize(state.window, state.plain.width, state.plain.height);
        SDL_SetWindowPosition(state.window, state.plain.x, state.plain.y);
    } else {
        KeepPlainGeometry();
        CoverDisplay();
    }
    ShowPointer();
    ShowLastFrame();
}

}  // namespace

bool DriverShowsNothing() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                                 std::strcmp(driver, "evdev") == 0);
}

void SetStartWindowed(bool windowed) {
    state.windowed = windowed;
}

SDL_Window* GameWindow() {
    return state.window;
}

bool OpenWindow(Uint32 pathFlags, std::string& reason) {
    const bool remembered = KeptSettings().hasWindow;
    const WindowSettings& settings = KeptSettings().window;
    // The window is made where it belongs (moving or resizing a window on
    // X11 waits up to 0.1 s each for the window manager), and in full screen
    // from the start when it was left so: SDL then keeps the windowed size
    // and place for leaving it.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | pathFlags;
    if ((remembered && settings.fullScreen) || !state.windowed) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Rect place = remembered ? OnTheDisplays(settings) : FirstPlace(1.0);
    state.window = SDL_CreateWindow("Niku Matsuri", place.x, place.y, place.w, place.h, flags);
    if (state.window == nullptr) {
        reason = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(state.window, MinimumWidth, MinimumHeight);
    const double scale = PixelsPerCoordinate();
    if (!remembered && scale > 1.0) {
        // A high-density display counting in points: the multiple in pixels.
        place = FirstPlace(scale);
        SDL_SetWindowSize(state.window, place.w, place.h);
        SDL_SetWindowPosition(state.window, place.x, place.y);
    }
    state.plain = WindowSettings{place.x, place.y, place.w, place.h, false};
    state.screenSized = false;
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 && NoWindowManager(state.window)) {
        // Nobody would carry out SDL's full screen: the window covers the
        // display itself, and keeps its place for leaving.
        SDL_SetWindowFullscreen(state.window, 0);
        CoverDisplay();
    }
    return true;
}

void ShowGameWindow() {
    SDL_ShowWindow(state.window);
    ShowPointer();
    PutBackInPlace();
}

void KeepWindowSettings() {
    if (state.window == nullptr) {
        return;
    }
    KeepPlainGeometry();
    Settings& settings = KeptSettings();
    settings.hasWindow = true;
    settings.window = state.plain;
    settings.window.fullScreen = WindowFullScreenNow();
    StoreKeptSettings();
}

void DestroyGameWindow() {
    if (state.window != nullptr) {
        SDL_DestroyWindow(state.window);
        state.window = nullptr;
    }
}

void ToggleFullScreen() {
    if (state.window == nullptr) {
        return;
    }
    const bool leaving = WindowFullScreenNow();
    if (NoWindowManager(state.window)) {
        ToggleScreenSized(leaving);
        return;
    }
    state.screenSized = false;
    if (leaving && (SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN) == 0) {
        // Full screen by the window manager's command: SDL must first know
        // it is full screen before it can ask for the window back.
        SDL_SetWindowFullscreen(state.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    KeepPlainGeometry();
    SDL_SetWindowFullscreen(state.window, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    ShowPointer();
    ShowLastFrame();
}

void NoteWindowGeometry(const SDL_WindowEvent& event) {
    if (state.window == nullptr || event.windowID != SDL_GetWindowID(state.window)) {
        return;
    }
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            KeepPlainGeometry();
            ShowPointer();
            ShowLastFrame();
            break;
        case SDL_WINDOWEVENT_MOVED:
            KeepPlainGeometry();
            break;
        default:
            break;
    }
}

}  // namespace sdl
