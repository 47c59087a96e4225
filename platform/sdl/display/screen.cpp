// The back buffer as the game sees it: a 640 x 480 surface that keeps its
// picture across flips. ClearBackBuffer's clear waits for the next drawing
// (see BeforeDrawing); a flip presents the back buffer, scaled to the window
// (present.cpp), and then waits for the next frame's time: the display's
// refresh or the pacer's schedule, as chosen when the window opens
// (pacing_choice.h). Where presenting cannot wait for the display but its
// refresh can be followed (a browser's animation frames: refresh.h), that
// refresh counts as the display's vsync.
#include "platform/sdl/display/display.h"

#include "platform/common/report.h"
#include "platform/sdl/display/pacer.h"
#include "platform/sdl/display/pacing_choice.h"
#include "platform/sdl/display/present.h"
#include "platform/sdl/display/redraw.h"
#include "platform/sdl/display/refresh.h"
#include "platform/sdl/display/window.h"

#include <cstdlib>
#include <cstring>

namespace sdl {
namespace {

// The screen between the game's clear and flip calls.
struct Screen {
    bool clearPending = false;          // a clear was asked for and not carried out yet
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

// A pending clear before a draw over `area`: carried out, unless the draw
// covers the whole back buffer with opaque pixels.
void ClearBefore(const SDL_Rect& area, bool opaque) {
    if (screen.clearPending && !(opaque && area.x <= 0 && area.y <= 0 && area.x + area.w >= ScreenWidth &&
                                 area.y + area.h >= ScreenHeight)) {
        CarryOutClear();
    }
    screen.clearPending = false;
}

}  // namespace

bool OpenDisplay(std::string& reason) {
    screen.clearPending = false;
    ForgetKeptPicture();
    if (!OpenWindow(ChoosePresentingPath(), reason)) {
        return false;
    }
    if (!StartPresenting(GameWindow(), reason)) {
        return false;
    }
    SettlePacing();
    pacer.Reset();
    ShowGameWindow();
    ShowLastFrame();  // black until the first frame
    return true;
}

void CloseDisplay() {
    ForgetKeptPicture();
    KeepWindowSettings();
    EndPresenting();
    DestroyGameWindow();
}

void NoteClear() {
    screen.clearPending = true;
}

void BeforeDrawing(const SDL_Rect& area, bool opaque) {
    ClearBefore(area, opaque);
    NoteDrawnOver(area, BackBuffer());
}

bool BeforeDrawingAgain(const SDL_Rect& area, std::uint64_t drawing, SDL_Rect& part) {
    ClearBefore(area, false);
    return NoteRepeatableDraw(area, drawing, BackBuffer(), part);
}

bool BeforeDrawingChanged(const SDL_Rect& area, std::uint64_t drawing, std::uint64_t shown, const SDL_Rect& changed,
                          SDL_Rect& part) {
    ClearBefore(area, false);
    return NoteChangedDraw(area, drawing, shown, changed, BackBuffer(), part);
}

void CopyPicture(const SDL_Surface* picture, std::uint64_t identity, int x, int y) {
    if (x == 0 && y == 0 && picture->w == ScreenWidth && picture->h == ScreenHeight) {
        screen.clearPending = false;  // needless: every pixel is drawn over
        CopyWholeScreenPicture(picture, identity, BackBuffer());
        return;
    }
    BeforeDrawing(SDL_Rect{x, y, picture->w, picture->h}, true);
    CopyPixels(picture, BackBuffer(), x, y);
}

void CarryOutClear() {
    if (!screen.clearPending) {
        RestoreHeldDraws(BackBuffer());
        return;
    }
    screen.clearPending = false;
    SDL_Surface* back = BackBuffer();
    SDL_FillRect(back, nullptr, SDL_MapRGB(back->format, 0, 0, 0));
    ForgetKeptPicture();
}

void ForgetPictures() {
    RestoreHeldDraws(BackBuffer());  // (nothing is held without a back buffer)
    ForgetKeptPicture();
}

void FlipFrame() {
    CarryOutClear();
#ifdef NIKU_SLOW_PRESENT_MS
    SDL_Delay(NIKU_SLOW_PRESENT_MS);  // a deliberately slowed build (see CMakeLists.txt)
#endif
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
