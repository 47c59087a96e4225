// The event pump and the activity gate (events.h): every SDL event is taken
// here, once a frame after the frame's wait (DrainEvents from
// FlipBackBuffer) and while the game sleeps, and handed down to the part it
// concerns. SDL's pump also reads the pads, keeps the screen saver off and
// turns a signal to end (SIGINT, SIGTERM) into a quit. The gate of the
// game's other calls only looks at the state the events left.
#include "platform/sdl/events/events.h"

#include "platform/keycodes.h"
#include "platform/sdl/display/display.h"
#include "platform/sdl/input/input.h"
#include "platform/sdl/settings/settings_screen.h"
#include "platform/sdl/sound/sound.h"
#include "platform/sdl/x11/x11.h"

#include <SDL.h>

namespace sdl {
namespace {

// The window as the events tell it.
struct EventState {
    bool active = true;            // none of the three below
    bool focusLost = false;        // a focus-lost event came with no focus-gained since
    bool minimized = false;        // a minimised event came with no restored since
    bool hidden = false;           // a hidden event came with no shown since (a browser's tab
                                   // in the background, a window unmapped)
    bool closing = false;          // SDL_QUIT or a window-close event was seen: sticky
    bool waitingToEnd = false;     // inside WaitForAnyPress: the title says a key ends the game
    const char* title = nullptr;   // the window's title now (one of the texts below)
    unsigned long presses = 0;     // presses seen as events (but those IgnoredByWait), so that
                                   // WaitForAnyPress catches a tap shorter than its polling
};

EventState state;

// The window's titles: the game's name while it runs, and what it waits for
// while it does not.
constexpr const char* PlayingTitle = "Niku Matsuri";
constexpr const char* PausedTitle = "Niku Matsuri (一時停止中)";
constexpr const char* EndingTitle = "Niku Matsuri (何かキーを押すと終了)";

// How long start-up waits at most for the window to be mapped and take the
// focus. It comes within milliseconds, with a window manager or without one;
// a desktop that gives it elsewhere must not keep the game from starting.
constexpr Uint64 FocusWaitMs = 500;

// Sets the title that tells what the game is doing, when it is not set yet.
void ShowTitle() {
    const char* title = state.waitingToEnd ? EndingTitle : state.active ? PlayingTitle : PausedTitle;
    if (GameWindow() != nullptr && title != state.title) {
        SDL_SetWindowTitle(GameWindow(), title);
        state.title = title;
    }
}

// Takes F11 and Alt+Enter from the game (toggling full screen): true when
// the key event is the window's, not the game's.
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

void HandleWindowEvent(const SDL_WindowEvent& event) {
    NoteWindowGeometry(event);
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            state.focusLost = true;
            ForgetKeyEvents();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: state.focusLost = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: state.minimized = true; break;
        case SDL_WINDOWEVENT_HIDDEN: state.hidden = true; break;
        case SDL_WINDOWEVENT_SHOWN: state.hidden = false; break;
        case SDL_WINDOWEVENT_CLOSE: state.closing = true; break;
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
        default: break;
    }
    const bool wasActive = state.active;
    state.active = !state.focusLost && !state.minimized && !state.hidden;
    if (state.active != wasActive) {
        PauseSound(!state.active);
    }
    if (state.active && !wasActive) {
        ForgetPresses();
        ResetPacer();
    }
    ShowTitle();
}

// Keys that WaitForAnyInput does not count: Caps Lock and the two Japanese
// input-mode keys, which toggle a mode rather than ask for anything, Alt,
// which may start Alt+Enter (full screen), and the mute key, which is not the
// game's.
bool IgnoredByWait(SDL_Scancode scancode) {
    const int direct = DirectInputCodeOf(scancode);
    return direct == KeyCapsLock || direct == KeyKana || direct == KeyKanji || direct == KeyLeftAlt ||
           direct == KeyRightAlt || scancode == MuteScancode;
}

void RunSettingsScreen();

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: state.closing = true; break;
        case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
        case SDL_KEYDOWN:
            if (TakeWindowKey(event.key)) {
                break;
            }
            if (event.key.keysym.scancode == SettingsScancode) {
                NoteKeyEvent(event.key);
                HideKeyUntilReleased(SettingsScancode);
                if (event.key.repeat == 0) {
                    RunSettingsScreen();
                }
                break;
            }
            if (event.key.repeat == 0 && !IgnoredByWait(event.key.keysym.scancode)) {
                ++state.presses;
            }
            if (event.key.keysym.scancode == MuteScancode && event.key.repeat == 0) {
                ToggleMute();
            }
            NoteKeyEvent(event.key);
            break;
        case SDL_KEYUP: NoteKeyEvent(event.key); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_JOYBUTTONDOWN: ++state.presses; break;
        case SDL_CONTROLLERBUTTONDOWN:
            ++state.presses;
            NotePadEvent(event);
            break;
        case SDL_CONTROLLERAXISMOTION: NotePadEvent(event); break;
        case SDL_JOYDEVICEADDED: OpenInputDevice(event.jdevice.which); break;
        case SDL_JOYDEVICEREMOVED: CloseInputDevice(event.jdevice.which); break;
        default: break;
    }
}

// True while any key (but those IgnoredByWait), pad button or mouse button
// over the window is held.
bool AnyInputHeld() {
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const auto code = static_cast<SDL_Scancode>(scancode);
        if (ScancodeHeld(code) && !IgnoredByWait(code)) {
            return true;
        }
    }
    return AnyPadButtonHeld() || (GameWindow() != nullptr && SDL_GetMouseFocus() == GameWindow() &&
                                  SDL_GetMouseState(nullptr, nullptr) != 0);
}

// Sleeps until an event comes or a tenth of a second has passed, then
// handles every pending one: the waits, which cost nothing while nothing
// happens.
void SleepUntilEvents(int timeoutMs = 100) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) {
        HandleEvent(event);
    }
    DrainEvents();
}

// A key or button pressed while the settings screen is open goes to it
// alone; the window's own keys (F11, Alt+Enter, M) still work. A key
// pressed in it is hidden from the game until let go.
void HandleSettingsEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            if (TakeWindowKey(event.key)) {
                RedrawSettingsScreen();
                break;
            }
            NoteKeyEvent(event.key);
            HideKeyUntilReleased(event.key.keysym.scancode);
            if (event.key.repeat == 0 && event.key.keysym.scancode == MuteScancode) {
                ToggleMute();
            } else if (event.key.repeat == 0) {
                SettingsKeyPressed(event.key.keysym.scancode);
            }
            break;
        case SDL_KEYUP: NoteKeyEvent(event.key); break;
        case SDL_CONTROLLERBUTTONDOWN:
            SettingsPadPressed(static_cast<SDL_GameControllerButton>(event.cbutton.button));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_JOYBUTTONDOWN: break;  // no press of the game's
        default: HandleEvent(event); break;
    }
}

// The settings screen, from F1 until it closes: the game stands still as in
// the background (none of its frames, its sounds paused), every event goes
// to the screen, and the game goes on only once the pads' buttons pressed
// in it are let go (the game reads the pads' state, not their events).
void RunSettingsScreen() {
    OpenSettingsScreen();
    while (SettingsScreenOpen() && !state.closing) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100) != 0) {
            HandleSettingsEvent(event);
        }
    }
    CloseSettingsScreen();
    while (!state.closing && AnyPadButtonHeld()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100) != 0 && event.type != SDL_CONTROLLERBUTTONDOWN) {
            HandleEvent(event);
        }
    }
    // Whatever was pressed on the screen (keys, pad buttons, the stick) was
    // the screen's: none of it counts as a press of the game's.
    ForgetPresses();
    ResetPacer();
}

}  // namespace

void StartEvents() {
    state = EventState{};
    state.title = PlayingTitle;
    ForgetKeyEvents();
}

void EndEvents() {
    state = EventState{};
}

void WaitForFocusAtStart() {
    if (DriverShowsNothing()) {
        return;  // nothing ever gives their windows the focus
    }
    const Uint64 deadline = SDL_GetTicks64() + FocusWaitMs;
    while (SDL_GetKeyboardFocus() != GameWindow() && !state.closing && SDL_GetTicks64() < deadline) {
        SleepUntilEvents(10);
    }
    SendKeysHeldAtStart(GameWindow());
    DrainEvents();
}

void DrainEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
}

void WaitWhileInactive() {
    while (!state.active && !state.closing) {
        SleepUntilEvents();
    }
}

void WaitForAnyPress() {
    state.waitingToEnd = true;
    ShowTitle();
    DrainEvents();
    while (!state.closing && AnyInputHeld()) {
        SleepUntilEvents();
    }
    // A press counts when it is held or was seen as an event since the
    // release (a tap that went down and up between two looks is not missed).
    const unsigned long pressesBefore = state.presses;
    while (!state.closing && !AnyInputHeld() && state.presses == pressesBefore) {
        SleepUntilEvents();
    }
    state.waitingToEnd = false;
    ShowTitle();
}

bool WindowClosing() {
    return state.closing;
}

bool WindowActive() {
    return state.active;
}

}  // namespace sdl
