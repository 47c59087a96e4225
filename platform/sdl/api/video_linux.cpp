// SDL's video on Linux: an X11 or Wayland display, never SDL's quiet
// fallback to a driver that shows nothing; the graphics device asked in a
// child process just before SDL starts.
#include "platform/sdl/api/video.h"

#include "platform/sdl/api/teardown.h"
#include "platform/sdl/display/display.h"
#include "platform/sdl/display/present.h"
#include "platform/sdl/display/present_device.h"

#include <SDL.h>

#include <cstdlib>

namespace sdl {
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

}  // namespace

bool StartVideo(std::string& reason) {
    // Without a display server SDL would quietly pick an invisible driver (and
    // its probes print noise of their own): refuse at once, unless a driver
    // was asked for.
    if (!VideoDriverRequested() && !HasEnvironment("DISPLAY") && !HasEnvironment("WAYLAND_DISPLAY")) {
        reason = "no display: set DISPLAY or SDL_VIDEODRIVER";
        return false;
    }
    if (!VideoDriverRequested() && !HasEnvironment("WAYLAND_DISPLAY")) {
        // Only X11 can be there: do not let SDL probe the others (they print
        // messages of their own, and would hide which display failed).
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    // The game's frames are a 640 x 480 picture of copies and blends, drawn
    // by SDL's blitter on surfaces. On the software path (display/present.cpp)
    // they are shown through the window's plain framebuffer (MIT-SHM under
    // X11): about half a millisecond a frame, not through SDL's own
    // renderer (which, without a graphics card, would be a software
    // rasteriser slower than the blitter). The accelerated path makes a
    // renderer of its own and never asks for that framebuffer.
    // SDL_FRAMEBUFFER_ACCELERATION in the environment still decides.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Unless a path is forced, the device is asked in a child process forked
    // here, before SDL starts (display/present_device_linux.cpp): the game's
    // own process never loads a software OpenGL driver it does not draw with.
    if (WantedPresentingPath(true) == PathWanted::ByMachine) {
        StartAskingDevice();
        OnTeardown(EndAskingDevice);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const std::string why = SDL_GetError();
        if (!VideoDriverRequested()) {
            const char* display = std::getenv("DISPLAY");
            reason = "no display: cannot open DISPLAY=" + std::string(display != nullptr ? display : "") + " (" +
                     why + "); set DISPLAY or SDL_VIDEODRIVER";
        } else {
            reason = "cannot start video: " + why;
        }
        return false;
    }
    OnTeardown(SDL_Quit);
    if (!VideoDriverRequested() && DriverShowsNothing()) {
        reason = "no display: set DISPLAY or SDL_VIDEODRIVER";
        return false;
    }
    return true;
}

}  // namespace sdl
