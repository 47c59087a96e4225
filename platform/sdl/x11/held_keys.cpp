// Keys already held when the window gets the focus. SDL learns the keys from
// their press events; under X11, a key pressed before the window had the focus
// sends none, and on the focus SDL looks up only the modifiers. A player who
// starts the game with Enter or Escape held would have them seen only at the
// first auto-repeat, half a second later, after the title had shown. So, once
// at start-up, the X server is asked which keys are down, and SDL is sent a
// press of each to the window, read the same way as a real one.
#include "platform/sdl/x11/x11.h"
#include "platform/sdl/x11/x11_window.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <array>

namespace sdl {
namespace {

// One bit a key code, as XQueryKeymap gives them.
using KeyBits = std::array<char, 32>;

bool Down(const KeyBits& keys, int code) {
    return (keys[static_cast<size_t>(code / 8)] & (1 << (code % 8))) != 0;
}

// Sends a key event of the given type (KeyPress, KeyRelease) to the window
// for each key code for which `send` holds, and waits until SDL has them.
template <typename Pick>
void SendKeys(Display* display, Window window, int type, Pick send) {
    for (int code = 8; code < 256; ++code) {  // X key codes start at 8
        if (!send(code)) {
            continue;
        }
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.time = CurrentTime;
        event.xkey.keycode = static_cast<unsigned int>(code);
        event.xkey.same_screen = True;
        XSendEvent(display, window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    // The events come back on SDL's own connection: the round trip makes
    // sure they are there, and pumping puts them in SDL's queue.
    XSync(display, False);
    SDL_PumpEvents();
}

}  // namespace

void SendKeysHeldAtStart(SDL_Window* window) {
    if (window == nullptr || SDL_GetKeyboardFocus() != window) {
        return;
    }
    X11Window x11;
    if (!X11WindowOf(window, x11)) {
        return;
    }
    Display* display = x11.display;
    Window xWindow = x11.window;
    KeyBits before{};
    XQueryKeymap(display, before.data());
    SendKeys(display, xWindow, KeyPress, [&](int code) { return Down(before, code); });
    // A key let go meanwhile may have had its release handled before the
    // press sent above, and would stay held: send its release too. Releases
    // after this query come after the sent presses.
    KeyBits after{};
    XQueryKeymap(display, after.data());
    SendKeys(display, xWindow, KeyRelease, [&](int code) { return Down(before, code) && !Down(after, code); });
}

}  // namespace sdl
