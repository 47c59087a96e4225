// The back buffer as the game sees it: a 640 x 480 surface that keeps its
// picture across flips. ClearBackBuffer's clear waits for the next drawing
// (see BeforeDrawing); a flip presents the back buffer, scaled to the window
// (present.cpp), and then waits for the pacer.
#include "platform/sdl/display/display.h"

#include "platform/sdl/display/pacer.h"
#include "platform/sdl/display/present.h"
#include "platform/sdl/display/window.h"

namespace sdl {
namespace {

// The screen between the game's clear and flip calls.
struct Screen {
    bool clearPending = false;          // a clear was asked for and not carried out yet
    bool paced = true;                  // FlipFrame holds 60 frames a second (a measurement hook)
    void (*flipObserver)() = nullptr;   // called after each presented frame (a measurement hook)
};

Screen screen;

// Holds FlipFrame to 60 frames a second.
FramePacer pacer(60);

}  // namespace

bool OpenDisplay(std::string& reason) {
    screen.clearPending = false;
    if (!OpenWindow(ChoosePresentingPath(), reason)) {
        return false;
    }
    if (!StartPresenting(GameWindow(), reason)) {
        return false;
    }
    ShowGameWindow();
    ShowLastFrame();  // black until the first frame
    return true;
}

void CloseDisplay() {
    KeepWindowSettings();
    EndPresenting();
    DestroyGameWindow();
}

void NoteClear() {
    screen.clearPending = true;
}

void BeforeDrawing(const SDL_Rect* opaqueArea) {
    if (!screen.clearPending) {
        return;
    }
    screen.clearPending = false;
    if (opaqueArea != nullptr && opaqueArea->x <= 0 && opaqueArea->y <= 0 &&
        opaqueArea->x + opaqueArea->w >= ScreenWidth && opaqueArea->y + opaqueArea->h >= ScreenHeight) {
        return;
    }
    SDL_Surface* back = BackBuffer();
    SDL_FillRect(back, nullptr, SDL_MapRGB(back->format, 0, 0, 0));
}

void FlipFrame() {
    BeforeDrawing(nullptr);
#ifdef NIKU_SLOW_PRESENT_MS
    SDL_Delay(NIKU_SLOW_PRESENT_MS);  // a deliberately slowed build (see CMakeLists.txt)
#endif
    PresentBackBuffer();
    if (screen.flipObserver != nullptr) {
        screen.flipObserver();
    }
    // A frame is shown as soon as it is drawn, and the wait comes after it:
    // the game's next key read falls at the start of the next frame, so a
    // press waits for the frame that answers it no longer than it must.
    if (screen.paced) {
        pacer.WaitForNextFrame();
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
}

void SetFlipObserver(void (*observer)()) {
    screen.flipObserver = observer;
}

}  // namespace sdl
