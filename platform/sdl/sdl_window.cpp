// Start-up and shutdown, the window's messages, its activity and its closing,
// and the wait for any input.
#include "platform/common/report.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_state.h"

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

namespace sdl {

State state;

namespace {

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

void OpenInputDevice(int deviceIndex) {
    if (SDL_IsGameController(deviceIndex)) {
        if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
            state.controllers.push_back(controller);
        }
    } else if (SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex)) {
        state.joysticks.push_back(joystick);
    }
}

void CloseInputDevice(SDL_JoystickID id) {
    for (auto it = state.controllers.begin(); it != state.controllers.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
            SDL_GameControllerClose(*it);
            state.controllers.erase(it);
            return;
        }
    }
    for (auto it = state.joysticks.begin(); it != state.joysticks.end(); ++it) {
        if (SDL_JoystickInstanceID(*it) == id) {
            SDL_JoystickClose(*it);
            state.joysticks.erase(it);
            return;
        }
    }
}

void UpdateActivity() {
    bool wasActive = state.active;
    state.active = !state.focusLost && !state.minimized;
    if (state.active && !wasActive) {
        ResetPacer();
    }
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
// input-mode keys, which toggle a mode rather than ask for anything, and Alt,
// which may start Alt+Enter (full screen).
bool IgnoredByWait(SDL_Scancode scancode) {
    int direct = DirectInputCodeOf(scancode);
    return direct == KeyCapsLock || direct == KeyKana || direct == KeyKanji || direct == KeyLeftAlt ||
           direct == KeyRightAlt;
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

// True while any key (but Caps Lock, Kana and Kanji), joypad button or mouse
// button over the window is held.
bool AnyInputHeld() {
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        auto code = static_cast<SDL_Scancode>(scancode);
        if (ScancodeHeld(code) && !IgnoredByWait(code)) {
            return true;
        }
    }
    for (SDL_GameController* controller : state.controllers) {
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
            if (SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button))) {
                return true;
            }
        }
    }
    for (SDL_Joystick* joystick : state.joysticks) {
        int buttons = SDL_JoystickNumButtons(joystick);
        for (int button = 0; button < buttons; ++button) {
            if (SDL_JoystickGetButton(joystick, button)) {
                return true;
            }
        }
    }
    if (state.window != nullptr && SDL_GetMouseFocus() == state.window &&
        SDL_GetMouseState(nullptr, nullptr) != 0) {
        return true;
    }
    return false;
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
    // Joypads are optional: their buttons count in WaitForAnyInput when present.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    // The window, its size and place, and the back buffer (sdl_window_place.cpp).
    if (!sdl::OpenWindow(reason)) {
        platform::ReportLine(reason);
        EndPlatform();
        return -1;
    }
    SDL_StopTextInput();

    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        platform::ReportLine(std::string("cannot start PNG decoding: ") + IMG_GetError());
        EndPlatform();
        return -1;
    }
    state.started = true;  // from here EndPlatform undoes everything
    state.clearPending = false;
    if (!sdl::StartText(reason) || !sdl::StartSound(reason)) {
        platform::ReportLine(reason);
        EndPlatform();
        return -1;
    }
    sdl::ForgetKeyEvents();
    state.active = true;
    state.focusLost = false;
    state.minimized = false;
    state.closing = false;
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
    return 0;
}

int EndPlatform() {
    if (state.started) {
        sdl::EndSound();
        sdl::EndText();
        sdl::ReleasePictures();
    }
    for (SDL_GameController* controller : state.controllers) {
        SDL_GameControllerClose(controller);
    }
    state.controllers.clear();
    for (SDL_Joystick* joystick : state.joysticks) {
        SDL_JoystickClose(joystick);
    }
    state.joysticks.clear();
    sdl::CloseWindow();  // saves the window's settings, frees the back buffer
    IMG_Quit();
    SDL_Quit();
    sdl::ReleaseInstanceLock();
    state.started = false;
    return 0;
}
