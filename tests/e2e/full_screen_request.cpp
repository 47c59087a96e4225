// Asks the window manager to put a window in full screen or take it out, as
// a desktop's own full-screen command does: a _NET_WM_STATE client message
// to the root window (xdotool of Debian 12 has no windowstate command).
//
//   full-screen-request <window id> add|remove
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[2], "add") != 0 && std::strcmp(argv[2], "remove") != 0)) {
        std::fprintf(stderr, "usage: full-screen-request <window id> add|remove\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "full-screen-request: cannot open the display\n");
        return 1;
    }
    Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = std::strcmp(argv[2], "add") == 0 ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[3] = 1;  // a request from an application (a pager would say 2)
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}
