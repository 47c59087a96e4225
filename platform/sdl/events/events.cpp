// The event pump and the activity gate (events.h): every SDL event is taken
// here and handed down to the part it concerns; the window's activity, its
// title and its closing are followed here.
//
// Asking SDL for new events (SDL_PumpEvents, which SDL_PollEvent does first)
// reads the X connection twice and does a round of work of its own: some
// microseconds a frame even when nothing came. The game's calls ask once a
// frame, after the frame's wait (DrainEvents from FlipBackBuffer): on X11
// they look at the connection first (one read) and pump only when the X
// server sent something, or SdlPumpMs after the last pump (SDL keeps the
// screen saver off, follows a focus change it held back and turns a signal
// to end into a quit only as it pumps); then the pads are read
// (input/gamepad.cpp). The gate of every other call only takes what was
// queued since (SDL_PeepEvents, and only when an event watch saw one queued:
// dozens of calls a frame find nothing), unless the game has stopped
// presenting frames, when the gate asks again after StalePumpMs (the clock
// looked at every ClockLookCalls calls).
#include "platform/sdl/events/events.h"

#include "platform/keycodes.h"
#include "platform/sdl/display/display.h"
#include "platform/sdl/input/input.h"
#include "platform/sdl/sound/sound.h"
#include "platform/sdl/x11/x11.h"

#include <SDL.h>

#include <atomic>

namespace sdl {
namespace {

// The window as the events tell it.
struct EventState {
    bool following = false;        // between StartEvents and EndEvents
    bool active = true;            // window counts as active: starts so, changed only by events
    bool focusLost = false;        // a focus-lost event came with no focus-gained since
    bool minimized = false;        // a minimised event came with no restored since
    bool hidden = false;           // a hidden event came with no shown since (a browser's tab
                                   // in the background, a window unmapped)
    bool closing = false;          // SDL_QUIT or a window-close event was seen: sticky
    bool waitingToEnd = false;     // inside WaitForAnyPress: the title says a key ends the game
    const char* title = nullptr;   // the window's title now (one of the texts below)
    unsigned long presses = 0;     // key (but Caps Lock, Kana, Kanji, Alt, M), mouse and joypad
                                   // button presses seen as events: WaitForAnyPress catches a tap
                                   // shorter than its polling
    Uint64 lastPumpMs = 0;         // SDL_GetTicks64 when events were last asked for
    Uint64 lastSdlPumpMs = 0;      // SDL_GetTicks64 at the last SDL_PumpEvents of DrainEvents
    unsigned gateCalls = 0;        // gate calls since the clock was last looked at
};

EventState state;

// Set by the event watch whenever SDL queues an event, from whatever thread
// queues it (an audio device lost is told from the audio thread); cleared
// before the queue is looked at. SDL calls the watch just before the event
// goes into the queue: an event queued by another thread while the gate
// looks may wait for the next frame's pump, which takes everything queued
// (as it takes the few events SDL queues without the watch, all of them
// while it pumps).
std::atomic<bool> eventsQueued{false};

int WatchQueued(void* /*unused*/, SDL_Event* /*event*/) {
    eventsQueued.store(true, std::memory_order_release);
    return 0;
}

// The window's titles: the game's name while it runs, and what it waits for
// while it does not.
constexpr const char* PlayingTitle = "Niku Matsuri";
constexpr const char* PausedTitle = "Niku Matsuri (一時停止中)";
constexpr const char* EndingTitle = "Niku Matsuri (何かキーを押すと終了)";

// Sets the title that tells what the game is doing, when it is not set yet.
void ShowTitle() {
    const char* title = state.waitingToEnd ? EndingTitle : state.active ? PlayingTitle : PausedTitle;
    if (GameWindow() != nullptr && title != state.title) {
        SDL_SetWindowTitle(GameWindow(), title);
        state.title = title;
    }
}

void UpdateActivity() {
    bool wasActive = state.active;
    state.active = !state.focusLost && !state.minimized && !state.hidden;
    if (state.active && !wasActive) {
        ResetPacer();
    }
    ShowTitle();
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
        case SDL_WINDOWEVENT_HIDDEN:
            state.hidden = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            state.hidden = false;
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
            if (event.key.keysym.scancode == MuteScancode && event.key.repeat == 0) {
                ToggleMute();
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
    if (GameWindow() != nullptr && SDL_GetMouseFocus() == GameWindow() &&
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

// How long the gate goes on taking only queued events when no frame has
// asked for new ones: three frames (the game is loading, or sleeping
// between READY and GO), after which the gate asks again at each look at
// the clock.
constexpr Uint64 StalePumpMs = 50;

// How long DrainEvents goes at most without SDL's pump while the X server
// sends nothing: six frames.
constexpr Uint64 SdlPumpMs = 100;

// How many gate calls go by between two looks at the clock: a frame makes
// some thirty, microseconds apart; a call that takes long (a picture
// loaded, a sleep) is followed by others soon enough.
constexpr unsigned ClockLookCalls = 8;

// Handles the events already queued, without asking the display for more.
void HandleQueuedEvents() {
    eventsQueued.store(false, std::memory_order_relaxed);
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        HandleEvent(event);
    }
}

// SDL_WaitEventTimeout with SDL reading the pads meanwhile: with a pad
// plugged in, SDL looks at it every millisecond (its buttons become events
// only when it is asked), so that a button pressed wakes the wait.
bool WaitForEvent(SDL_Event& event, int timeoutMs) {
    PadsReadBySdl(true);
    const bool got = SDL_WaitEventTimeout(&event, timeoutMs) != 0;
    PadsReadBySdl(false);
    return got;
}

// Sleeps until an event comes or a tenth of a second has passed, then
// handles it and every other pending one: the waits for the window to be
// active again and for a key at the end, which cost nothing while nothing
// happens.
void SleepUntilEvents() {
    SDL_Event event;
    if (WaitForEvent(event, 100)) {
        HandleEvent(event);
    }
    DrainEvents();
}

}  // namespace

void StartEvents() {
    state = EventState{};
    state.following = true;
    state.title = PlayingTitle;
    ForgetKeyEvents();
    SDL_AddEventWatch(WatchQueued, nullptr);
    eventsQueued.store(true, std::memory_order_relaxed);  // whatever came before the watch
}

void EndEvents() {
    if (state.following) {
        SDL_DelEventWatch(WatchQueued, nullptr);
    }
    state = EventState{};
}

void WaitForFocusAtStart() {
    if (DriverShowsNothing()) {
        return;  // nothing ever gives their windows the focus
    }
    const Uint64 deadline = SDL_GetTicks64() + FocusWaitMs;
    while (SDL_GetKeyboardFocus() != GameWindow() && !state.closing && SDL_GetTicks64() < deadline) {
        SDL_Event event;
        if (WaitForEvent(event, 10)) {
            HandleEvent(event);
        }
    }
    SendKeysHeldAtStart(GameWindow());
    DrainEvents();
}

void DrainEvents() {
    const Uint64 now = SDL_GetTicks64();
    if (now - state.lastSdlPumpMs >= SdlPumpMs || !XServerSentNothing(GameWindow())) {
        SDL_PumpEvents();  // the display's events
        state.lastSdlPumpMs = now;
    }
    UpdatePads();
    state.lastPumpMs = now;
    HandleQueuedEvents();
}

void WaitWhileInactive() {
    if (!state.following) {
        return;
    }
    if (++state.gateCalls >= ClockLookCalls) {
        state.gateCalls = 0;
        if (SDL_GetTicks64() - state.lastPumpMs > StalePumpMs) {
            DrainEvents();
        }
    }
    if (eventsQueued.load(std::memory_order_acquire)) {
        HandleQueuedEvents();
    }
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
