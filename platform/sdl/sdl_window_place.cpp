// The window's size, place and full screen: the size of the first start,
// the settings kept between runs, the full-screen keys, and the picture
// refitted whenever the window changes size.
#include "platform/sdl/sdl_settings.h"
#include "platform/sdl/sdl_state.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <algorithm>

namespace sdl {
namespace {

// The smallest client area the window may be given.
constexpr int MinimumWidth = 160;
constexpr int MinimumHeight = 120;

// What is saved at the end: the window's last size and place while it was
// neither full screen, maximised nor minimised, and whether it is full screen.
WindowSettings kept;

// False when the settings file is something we must leave alone.
bool mayWriteSettings = true;

// True when an X11 window manager shows the window full screen by its own
// command, which SDL does not follow (its flags stay those of a plain
// window): _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN.
bool WindowManagerMadeFullScreen() {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(state.window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    ::Display* display = info.info.x11.display;
    const Atom property = XInternAtom(display, "_NET_WM_STATE", True);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (property == None || fullScreen == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, info.info.x11.window, property, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &left, &data) == Success &&
        data != nullptr) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        found = format == 32 && std::find(atoms, atoms + count, fullScreen) != atoms + count;
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
#else
    return false;
#endif
}

bool FullScreenNow() {
    return state.window != nullptr &&
           ((SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN) != 0 || WindowManagerMadeFullScreen());
}

// Notes the window's size and place, when it shows them as a plain window.
void KeepPlainGeometry() {
    const Uint32 flags = SDL_GetWindowFlags(state.window);
    if ((flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0 || FullScreenNow()) {
        return;
    }
    SDL_GetWindowPosition(state.window, &kept.x, &kept.y);
    SDL_GetWindowSize(state.window, &kept.width, &kept.height);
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

void ShowPointer() {
    SDL_ShowCursor(FullScreenNow() ? SDL_DISABLE : SDL_ENABLE);
}

}  // namespace

bool OpenWindow(std::string& reason) {
    WindowSettings settings;
    const SettingsFound found = LoadSettings(settings);
    const bool remembered = found == SettingsFound::Read;
    mayWriteSettings = found != SettingsFound::Unusable;
    // The window is made where it belongs (moving or resizing a window on
    // X11 waits up to 0.1 s each for the window manager), and in full screen
    // from the start when it was left so: SDL then keeps the windowed size
    // and place for leaving it, and full screen holds without a window
    // manager too.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | ChoosePresentingPath();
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
    kept = WindowSettings{place.x, place.y, place.w, place.h, false};
    if (!StartPresenting(reason)) {
        return false;
    }
    SDL_ShowWindow(state.window);
    ShowPointer();
    return true;
}

void CloseWindow() {
    if (state.window == nullptr) {
        return;
    }
    KeepPlainGeometry();
    kept.fullScreen = FullScreenNow();
    if (mayWriteSettings) {
        SaveSettings(kept);
    }
    EndPresenting();
    SDL_DestroyWindow(state.window);
    state.window = nullptr;
}

namespace {

// Enters or leaves desktop full screen.
void ToggleFullScreen() {
    if (state.window == nullptr) {
        return;
    }
    const bool leaving = FullScreenNow();
    if (leaving && (SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN) == 0) {
        // Full screen by the window manager's command: SDL must first know
        // it is full screen before it can ask for the window back.
        SDL_SetWindowFullscreen(state.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    KeepPlainGeometry();
    SDL_SetWindowFullscreen(state.window, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    ShowPointer();
    RepaintWindow();
}

}  // namespace

bool TakeWindowKey(const SDL_KeyboardEvent& event) {
    const SDL_Scancode scancode = event.keysym.scancode;
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0 || ScancodeHeld(SDL_SCANCODE_LALT) ||
                     ScancodeHeld(SDL_SCANCODE_RALT);
    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    if (event.type != SDL_KEYDOWN || !(scancode == SDL_SCANCODE_F11 || (enter && alt))) {
        return false;
    }
    HideKeyUntilReleased(scancode);
    if (event.repeat == 0) {
        ToggleFullScreen();
    }
    return true;
}

void NoteWindowGeometry(const SDL_WindowEvent& event) {
    if (state.window == nullptr || event.windowID != SDL_GetWindowID(state.window)) {
        return;
    }
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            KeepPlainGeometry();
            ShowPointer();
            if (state.started) {
                RepaintWindow();
            }
            break;
        case SDL_WINDOWEVENT_MOVED:
            KeepPlainGeometry();
            break;
        default:
            break;
    }
}

}  // namespace sdl
