// The back buffer as the game sees it: a 640 x 480 surface that keeps its
// picture across flips, each frame drawn into it whole. A flip presents the
// back buffer, scaled to the window (present.cpp), and then waits for the
// next frame's time: the display's refresh or the pacer's schedule, as
// chosen when the window opens (pacing_choice.h). Where presenting cannot wait for the display but its
// refresh can be followed (a browser's animation frames: refresh.h), that
// refresh counts as the display's vsync.
#include "platform/sdl/display/display.h"

#include "platform/common/report.h"
#include "platform/sdl/display/pacer.h"
#include "platform/sdl/display/pacing_choice.h"
#include "platform/sdl/display/present.h"
#include "platform/sdl/display/refresh.h"
#include "platform/sdl/display/window.h"

#include <cstdlib>
#include <cstring>

namespace sdl {
namespace {

// The screen between the game's clear and flip calls.
struct Screen {
    Pacing pacing = Pacing::Pacer;      // who holds the frames to 60 a second (chosen in OpenDisplay)
    bool followRefresh = false;         // the display paces by a refresh FlipFrame waits for (refresh.h)
    bool paced = true;                  // FlipFrame holds 60 frames a second (a measurement hook)
    void (*flipObserver)() = nullptr;   // called after each presented frame (a measurement hook)
    double displayHzForTests = -1;      // the display's refresh as a test sets it (negative: the display's own)
};

Screen screen;

// Holds FlipFrame to 60 frames a second when the display does not.
FramePacer pacer(60);

// The refresh rate of the display the window opened on, in hertz (0: unknown,
// as under Xvfb and on SDL's headless drivers).
double DisplayHz() {
    if (screen.displayHzForTests >= 0) {
        return screen.displayHzForTests;
    }
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(GameWindow());
    return SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.refresh_rate : 0;
}

// NIKU_MATSURI_VERBOSE set (and not 0): the program says on standard error
// what it chose at start-up.
bool Verbose() {
    const char* value = std::getenv("NIKU_MATSURI_VERBOSE");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

// Lets the display pace the frames when it can wait for its refresh at
// 60 Hz; else turns vsync off and leaves them to the pacer.
void SettlePacing() {
    const double followHz = screen.displayHzForTests >= 0 ? 0 : RefreshToFollowHz();
    const bool follow = followHz > 0;
    const bool vsync = follow || SetVsync(true);
    const double hz = follow ? followHz : DisplayHz();
    screen.pacing = ChoosePacing(vsync, hz);
    screen.followRefresh = follow && screen.pacing == Pacing::Display;
    if (screen.pacing == Pacing::Pacer && vsync && !follow) {
        SetVsync(false);
    }
    if (Verbose()) {
        platform::ReportLine(DescribePacing(screen.pacing, vsync, hz));
    }
}

}  // namespace

bool OpenDisplay(std::string& reason) {
    if (!OpenWindow(ChoosePresentingPath(), reason)) {
        return false;
    }
    if (!StartPresenting(GameWindow(), reason)) {
        return false;
    }
    if (Verbose()) {
        platform::ReportLine(PresentingChoice());
    }
    SettlePacing();
    pacer.Reset();
    ShowGameWindow();
    ShowLastFrame();  // black until the first frame
    return true;
}

void CloseDisplay() {
    KeepWindowSettings();
    EndPresenting();
    DestroyGameWindow();
}

void ClearFrame() {
    ClearBackBufferBeforeDrawing();
}

void FlipFrame() {
    PresentBackBuffer();
    if (screen.flipObserver != nullptr) {
        screen.flipObserver();
    }
    // A frame is shown as soon as it is drawn, and the wait comes after it:
    // the game's next key read falls at the start of the next frame, so a
    // press waits for the frame that answers it no longer than it must. When
    // the display paces, the present itself waited for its refresh, or the
    // refresh to follow is waited for here.
    if (!screen.paced) {
        return;
    }
    if (screen.pacing == Pacing::Pacer) {
        pacer.WaitForNextFrame();
    } else if (screen.followRefresh) {
        WaitForRefresh();
    }
}

void RepaintWindow() {
    ShowLastFrame();
}

void ResetPacer() {
    pacer.Reset();
}

void SetPaced(bool paced) {
    screen.paced = paced;
    if (screen.pacing == Pacing::Display && !screen.followRefresh) {
        SetVsync(paced);
    }
}

bool DisplayPaces() {
    return screen.pacing == Pacing::Display;
}

void SetDisplayHzForTests(double hz) {
    screen.displayHzForTests = hz;
}

void SetFlipObserver(void (*observer)()) {
    screen.flipObserver = observer;
}

}  // namespace sdl
