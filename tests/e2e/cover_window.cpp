// Plays the other programs of a desktop around the game's window, on orders
// read from standard input, one a line; it answers each with one line once
// the X server has carried it out:
//
//   cover-window <window id>
//   focus    maps a small window of its own in the screen's bottom right
//            corner (away from the game's) and gives it the keyboard focus;
//            answers with its id
//   cover    maps a red window exactly over the game's window; answers "ok"
//   uncover  unmaps it again; answers "ok"
//
// The red window is not managed by the window manager (override-redirect), so
// covering and uncovering moves no focus.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// Waits until the server reports the window mapped.
void WaitMapped(Display* display, Window window) {
    XEvent event;
    do {
        XWindowEvent(display, window, StructureNotifyMask, &event);
    } while (event.type != MapNotify);
}

unsigned long Red(Display* display) {
    XColor colour{};
    colour.red = 0xFFFF;
    colour.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &colour);
    return colour.pixel;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cover-window <window id>\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cover-window: cannot open the display\n");
        return 1;
    }
    const Window game = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    Window holder = 0;
    Window cover = 0;

    std::string order;
    while (std::getline(std::cin, order)) {
        if (order == "focus") {
            if (holder == 0) {
                holder = XCreateSimpleWindow(display, root, DisplayWidth(display, screen) - 110,
                                             DisplayHeight(display, screen) - 110, 100, 100, 0, 0,
                                             WhitePixel(display, screen));
                XSelectInput(display, holder, StructureNotifyMask);
                XMapWindow(display, holder);
                WaitMapped(display, holder);
            }
            XSetInputFocus(display, holder, RevertToPointerRoot, CurrentTime);
            XSync(display, False);
            std::cout << "0x" << std::hex << holder << std::dec << std::endl;
        } else if (order == "cover") {
            XWindowAttributes attributes;
            Window child;
            int x = 0;
            int y = 0;
            if (!XGetWindowAttributes(display, game, &attributes) ||
                !XTranslateCoordinates(display, game, root, 0, 0, &x, &y, &child)) {
                std::cout << "no such window" << std::endl;
                continue;
            }
            if (cover == 0) {
                XSetWindowAttributes settings{};
                settings.override_redirect = True;
                settings.background_pixel = Red(display);
                cover = XCreateWindow(display, root, x, y, static_cast<unsigned>(attributes.width),
                                      static_cast<unsigned>(attributes.height), 0, CopyFromParent,
                                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                                      &settings);
                XSelectInput(display, cover, StructureNotifyMask);
            }
            XMapRaised(display, cover);
            WaitMapped(display, cover);
            XSync(display, False);
            std::cout << "ok" << std::endl;
        } else if (order == "uncover") {
            if (cover != 0) {
                XUnmapWindow(display, cover);
                XSync(display, False);
            }
            std::cout << "ok" << std::endl;
        } else {
            std::cout << "unknown order" << std::endl;
        }
    }
    XCloseDisplay(display);
    return 0;
}
