// Start-up and shutdown, the window's messages, its activity (and the title
// that tells it), its repaints and its closing, and the wait for any input.
#include "platform/common/report.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_folders.h"
#include "platform/sdl/sdl_state.h"

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

namespace sdl {

State state;

namespace {

// The game's icon on the window (the title bar, the task bar), from
// niku-matsuri.png beside 素材/ and 音楽/; without that file, no icon.
void SetGameIcon(SDL_Window* window) {
    SDL_Surface* icon = IMG_Load(ContentFile("niku-matsuri.png").c_str());
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

// True when the environment variable is set and not empty.
bool HasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// True when the environment names a video driver: then whatever driver SDL
// picks (dummy or offscreen included) is what was asked for.
bool VideoDriverRequested() {
    return HasEnvironment("SDL_VIDEODRIVER");
}

// The drivers that draw nowhere a person can see.
bool IsInvisibleDriver(const char* driver) {
    return driver != nullptr &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
            std::strcmp(driver, "evdev") == 0);
}

// The window's titles: the game's name while it runs, and what it waits for
// while it does not.
constexpr const char* PlayingTitle = "Niku Matsuri";
constexpr const char* PausedTitle = "Niku Matsuri (一時停止中)";
constexpr const char* EndingTitle = "Niku Matsuri (何かキーを押すと終了)";

// Sets the title that tells what the game is doing, when it is not set yet.
void ShowTitle() {
    const char* title = state.waitingToEnd ? EndingTitle : state.active ? PlayingTitle : PausedTitle;
    if (state.window != nullptr && title != state.title) {
        SDL_SetWindowTitle(state.window, title);
        state.title = title;
    }
}

void UpdateActivity() {
    bool wasActive = state.active;
    state.active = !state.focusLost && !state.minimized;
    if (state.active && !wasActive) {
        ResetPacer();
    }
    ShowTitle();
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    NoteWindowGeometry(event);
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            state.focusLost = true;
            ForgetKeyEvents();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            state.focusLost = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            state.minimized = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            state.minimized = false;
            RepaintWindow();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // Also while the game stands still (in the background, in the
            // final wait): the window shows its last frame, not what another
            // window left on it.
            RepaintWindow();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            state.closing = true;
            break;
        default:
            break;
    }
    UpdateActivity();
}

// Keys that WaitForAnyInput does not count: Caps Lock and the two Japanese
// input-mode keys, which toggle a mode rather than ask for anything, Alt,
// which may start Alt+Enter (full screen), and the mute key, which is not the
// game's.
bool IgnoredByWait(SDL_Scancode scancode) {
    int direct = DirectInputCodeOf(scancode);
    return direct == KeyCapsLock || direct == KeyKana || direct == KeyKanji || direct == KeyLeftAlt ||
           direct == KeyRightAlt || scancode == MuteScancode;
}

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            state.closing = true;
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
            if (TakeWindowKey(event.key)) {
                break;
            }
            if (event.key.repeat == 0 && !IgnoredByWait(event.key.keysym.scancode)) {
                ++state.presses;
            }
            NoteKeyEvent(event.key);
            break;
        case SDL_KEYUP:
            NoteKeyEvent(event.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_JOYBUTTONDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
            ++state.presses;
            break;
        case SDL_JOYDEVICEADDED:
            OpenInputDevice(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            CloseInputDevice(event.jdevice.which);
            break;
        default:
            break;
    }
}

// True while any key (but Caps Lock, Kana, Kanji and M), joypad button or mouse
// button over the window is held.
bool AnyInputHeld() {
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        auto code = static_cast<SDL_Scancode>(scancode);
        if (ScancodeHeld(code) && !IgnoredByWait(code)) {
            return true;
        }
    }
    if (AnyPadButtonHeld()) {
        return true;
    }
    if (state.window != nullptr && SDL_GetMouseFocus() == state.window &&
        SDL_GetMouseState(nullptr, nullptr) != 0) {
        return true;
    }
    return false;
}

// How long start-up waits at most for the window to be mapped and take the
// focus. It comes within milliseconds, with a window manager or without one
// (the X server then gives it to the window under the pointer); a desktop
// that gives it elsewhere must not keep the game from starting.
constexpr Uint64 FocusWaitMs = 500;

// Waits, within FocusWaitMs, until the window has the keyboard focus, so that
// the keys held by then are known before the game's first key read.
void WaitForFocusAtStart() {
    if (IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        return;  // nothing ever gives their windows the focus
    }
    const Uint64 deadline = SDL_GetTicks64() + FocusWaitMs;
    while (SDL_GetKeyboardFocus() != state.window && !state.closing && SDL_GetTicks64() < deadline) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 10)) {
            HandleEvent(event);
        }
    }
    LearnKeysHeldAtStart();
}

}  // namespace

void DrainEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event);
    }
}

void WaitWhileInactiveBeforeDrawing() {
    if (!state.started) {
        return;
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        HandleEvent(event);
    }
    if (!state.active && !state.closing) {
        WaitWhileInactive();
    }
}

void WaitWhileInactive() {
    if (!state.started) {
        return;
    }
    DrainEvents();
    while (!state.active && !state.closing) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100)) {
            HandleEvent(event);
            DrainEvents();
        }
    }
}

}  // namespace sdl

using sdl::state;

int ChangeWindowMode(int windowed) {
    state.windowed = windowed != 0;
    return 0;
}

int InitPlatform() {
    if (state.started) {
        return 0;
    }
    sdl::StartClock();
    std::string reason;
    if (!sdl::AcquireInstanceLock(reason)) {
        platform::ReportLine(reason);
        return -1;
    }
    // Without a display server SDL would quietly pick an invisible driver (and
    // its probes print noise of their own): refuse at once, unless a driver
    // was asked for.
    if (!sdl::VideoDriverRequested() && !sdl::HasEnvironment("DISPLAY") && !sdl::HasEnvironment("WAYLAND_DISPLAY")) {
        platform::ReportLine("no display: set DISPLAY or SDL_VIDEODRIVER");
        sdl::ReleaseInstanceLock();
        return -1;
    }
    if (!sdl::VideoDriverRequested() && !sdl::HasEnvironment("WAYLAND_DISPLAY")) {
        // Only X11 can be there: do not let SDL probe the others (they print
        // messages of their own, and would hide which display failed).
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    // The game's frames are a 640 x 480 picture of copies and blends, drawn
    // by SDL's blitter on surfaces and shown through the window's plain
    // framebuffer (MIT-SHM under X11): about half a millisecond a frame, and
    // no OpenGL driver loaded (tens of megabytes, and without a graphics card
    // a software rasteriser slower than the blitter). SDL_FRAMEBUFFER_ACCELERATION
    // in the environment still decides.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::string why = SDL_GetError();
        if (!sdl::VideoDriverRequested()) {
            const char* display = std::getenv("DISPLAY");
            platform::ReportLine("no display: cannot open DISPLAY=" +
                                    std::string(display != nullptr ? display : "") + " (" + why +
                                    "); set DISPLAY or SDL_VIDEODRIVER");
        } else {
            platform::ReportLine("cannot start video: " + why);
        }
        sdl::ReleaseInstanceLock();
        return -1;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!sdl::VideoDriverRequested() && sdl::IsInvisibleDriver(driver)) {
        platform::ReportLine("no display: set DISPLAY or SDL_VIDEODRIVER");
        SDL_Quit();
        sdl::ReleaseInstanceLock();
        return -1;
    }
    sdl::StartGamepads();

    // The window, its size and place, and the back buffer (sdl_window_place.cpp).
    if (!sdl::OpenWindow(reason)) {
        platform::ReportLine(reason);
        EndPlatform();
        return -1;
    }
    state.title = sdl::PlayingTitle;
    SDL_StopTextInput();

    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        platform::ReportLine(std::string("cannot start PNG decoding: ") + IMG_GetError());
        EndPlatform();
        return -1;
    }
    sdl::SetGameIcon(state.window);
    state.started = true;  // from here EndPlatform undoes everything
    state.clearPending = false;
    if (!sdl::StartText(reason) || !sdl::StartSound(reason)) {
        platform::ReportLine(reason);
        EndPlatform();
        return -1;
    }
    sdl::StartMute();
    sdl::ForgetKeyEvents();
    state.active = true;
    state.focusLost = false;
    state.minimized = false;
    state.closing = false;
    sdl::RepaintWindow();  // black until the first frame
    sdl::WaitForFocusAtStart();
    return 0;
}

int SetDrawTargetToBackBuffer(int target) {
    // Every drawing goes to the back buffer from the start; the call only
    // confirms it.
    return target == DrawTargetBackBuffer ? 0 : -1;
}

int PumpWindowMessages() {
    if (!state.started) {
        return -1;
    }
    sdl::DrainEvents();
    sdl::WaitWhileInactive();
    return state.closing ? -1 : 0;
}

int WaitForAnyInput() {
    if (!state.started) {
        return -1;
    }
    state.waitingToEnd = true;
    sdl::ShowTitle();
    sdl::DrainEvents();
    while (!state.closing && sdl::AnyInputHeld()) {
        SDL_Delay(1);
        sdl::DrainEvents();
    }
    // A press counts when it is held at a poll or was seen as an event since
    // the release (a tap shorter than a millisecond's poll is not missed).
    const unsigned long pressesBefore = state.presses;
    while (!state.closing && !sdl::AnyInputHeld() && state.presses == pressesBefore) {
        SDL_Delay(1);
        sdl::DrainEvents();
    }
    state.waitingToEnd = false;
    sdl::ShowTitle();
    return 0;
}

int EndPlatform() {
    if (state.started) {
        sdl::EndMute();
        sdl::EndSound();
        sdl::EndText();
        sdl::ReleasePictures();
    }
    sdl::CloseInputDevices();
    sdl::CloseWindow();  // saves the window's settings, frees the back buffer
    state.title = nullptr;
    IMG_Quit();
    SDL_Quit();
    sdl::ReleaseInstanceLock();
    state.started = false;
    return 0;
}
