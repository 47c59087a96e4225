// The X11 abilities in a build without X11 (NIKU_X11=OFF: a browser, Windows,
// a system with Wayland or KMS alone). Each does without, as below; the
// game plays the same.
#include "platform/sdl/x11/x11.h"

namespace sdl {

// Keys held at start: the other video drivers tell SDL which keys are down
// when the window gets the focus (Windows, Wayland) or have no keys held
// before the page or program had them (a browser): nothing to send. On an
// X server reached through a build without X11, a key held at start counts
// from its first auto-repeat.
void SendKeysHeldAtStart(SDL_Window* /*window*/) {}

// The window manager's full screen: only SDL's own flags are known, which
// follow it on every driver but X11.
bool WindowManagerMadeFullScreen(SDL_Window* /*window*/) {
    return false;
}

// Whether a window manager runs: not known, so SDL's full screen is trusted.
bool NoWindowManager(SDL_Window* /*window*/) {
    return false;
}

}  // namespace sdl
