// Start-up and shutdown: the platform's parts started one by one, each
// registering its own end, and every operation of platform.h that concerns
// the window as a whole.
#include "platform/sdl/api/api.h"

#include "platform/platform.h"
#include "platform/sdl/api/teardown.h"
#include "platform/sdl/api/video.h"
#include "platform/sdl/display/display.h"
#include "platform/sdl/draw/draw.h"
#include "platform/sdl/events/events.h"
#include "platform/sdl/files/files.h"
#include "platform/sdl/input/input.h"
#include "platform/sdl/sound/sound.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

namespace sdl {
namespace {

// InitPlatform succeeded and EndPlatform has not run.
bool started = false;

// The game's icon on the window (the title bar, the task bar), from
// niku-matsuri.png beside 素材/ and 音楽/; without that file, no icon.
void SetGameIcon(SDL_Window* window) {
    SDL_Surface* icon = IMG_Load(ContentFile("niku-matsuri.png").c_str());
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

// Starts every part in turn, each registering its end; false with the reason
// at the first that cannot start (`anotherCopy` true when that is the lock
// another copy of the game holds).
bool StartParts(std::string& reason, bool& anotherCopy) {
    if (!AcquireInstanceLock(reason, anotherCopy)) {
        return false;
    }
    OnTeardown(ReleaseInstanceLock);
    if (!StartVideo(reason)) {
        return false;
    }
    StartGamepads();
    OnTeardown(CloseInputDevices);
    LoadKeptSettings();
    BindActionKeys(KeptSettings().keys);
    // The window, its size and place, and the back buffer; closing it keeps
    // the window's settings. Its end copes with a window half made.
    OnTeardown(CloseDisplay);
    if (!OpenDisplay(reason)) {
        return false;
    }
    SDL_StopTextInput();
    if (!StartPictures(reason)) {
        return false;
    }
    OnTeardown(EndPictures);
    SetGameIcon(GameWindow());
    OnTeardown(EndText);  // copes with a start that failed
    if (!StartText(reason)) {
        return false;
    }
    OnTeardown(EndSound);  // copes with a start that failed
    if (!StartSound(reason)) {
        return false;
    }
    StartMute();
    OnTeardown(EndMute);
    OnTeardown(EndEffectSample);
    StartEvents();
    OnTeardown(EndEvents);
    return true;
}

}  // namespace

bool PlatformStarted() {
    return started;
}

}  // namespace sdl

int ChangeWindowMode(int windowed) {
    sdl::SetStartWindowed(windowed != 0);
    return 0;
}

int InitPlatform() {
    if (sdl::started) {
        return 0;
    }
    sdl::StartClock();
    std::string reason;
    bool anotherCopy = false;
    if (!sdl::StartParts(reason, anotherCopy)) {
        // Said once the half-made window is gone.
        sdl::TearDown();
        if (anotherCopy) {
            sdl::ReportAlreadyRunning(reason);
        } else {
            sdl::ReportFailedStart(reason);
        }
        return -1;
    }
    sdl::started = true;
    sdl::WaitForFocusAtStart();
    return 0;
}

int SetDrawTargetToBackBuffer(int target) {
    // Every drawing goes to the back buffer from the start; the call only
    // confirms it.
    return target == DrawTargetBackBuffer ? 0 : -1;
}

int PumpWindowMessages() {
    if (!sdl::started) {
        return -1;
    }
    sdl::WaitWhileInactive();
    return sdl::WindowClosing() ? -1 : 0;
}

int WaitForAnyInput() {
    if (!sdl::started) {
        return -1;
    }
    sdl::WaitForAnyPress();
    return 0;
}

int EndPlatform() {
    const bool wasStarted = sdl::started;
    sdl::TearDown();
    sdl::started = false;
    if (wasStarted) {
        // A record the screen called new and the disk did not take.
        sdl::ShowUnkeptRecord();
    }
    return 0;
}
