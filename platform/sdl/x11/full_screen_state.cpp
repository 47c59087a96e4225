// The window manager's own full screen: a window manager may show the window
// full screen by its own command (a key of its own, a double click, a rule),
// which SDL does not follow: _NET_WM_STATE then holds
// _NET_WM_STATE_FULLSCREEN while SDL's flags stay those of a plain window.
// And whether there is a window manager at all to carry out SDL's own
// requests for full screen.
#include "platform/sdl/x11/x11.h"
#include "platform/sdl/x11/x11_window.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace sdl {

bool WindowManagerMadeFullScreen(SDL_Window* window) {
    X11Window x11;
    if (!X11WindowOf(window, x11)) {
        return false;
    }
    ::Display* display = x11.display;
    const Atom property = XInternAtom(display, "_NET_WM_STATE", True);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (property == None || fullScreen == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, x11.window, property, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &left, &data) == Success &&
        data != nullptr) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        found = format == 32 && std::find(atoms, atoms + count, fullScreen) != atoms + count;
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

bool NoWindowManager(SDL_Window* window) {
    X11Window x11;
    if (!X11WindowOf(window, x11)) {
        return false;
    }
    ::Display* display = x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return true;  // no window manager has ever named the atom on this server
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &left, &data) == Success &&
                       data != nullptr && type == XA_WINDOW && count == 1;
    if (data != nullptr) {
        XFree(data);
    }
    return !named;
}

}  // namespace sdl
