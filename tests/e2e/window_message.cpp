// Sends an X window the messages a window manager or a desktop sends, which
// xdotool of Debian 12 cannot:
//
//   window-message close <window id>
//       asks the window to close as a close button does (WM_DELETE_WINDOW;
//       xdotool can only destroy a window);
//   window-message full-screen <window id> add|remove
//       asks the window manager to put the window in full screen or take it
//       out, as a desktop's own command does (_NET_WM_STATE to the root).
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: window-message close <window id>\n"
                         "       window-message full-screen <window id> add|remove\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    const bool fullScreen = argc == 4 && std::strcmp(argv[1], "full-screen") == 0 &&
                            (std::strcmp(argv[3], "add") == 0 || std::strcmp(argv[3], "remove") == 0);
    if (!close && !fullScreen) {
        return Usage();
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window-message: cannot open the display\n");
        return 1;
    }
    const Window window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 32;
    if (close) {
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
    } else {
        event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
        event.xclient.data.l[0] = std::strcmp(argv[3], "add") == 0 ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
        event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
        event.xclient.data.l[3] = 1;  // a request from an application (a pager would say 2)
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    }
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}
