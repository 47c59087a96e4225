// Whether the X server has a graphics device behind it: it offers DRI3 or
// DRI2 (direct rendering) to its clients.
#include "platform/sdl/x11/x11.h"

#include <X11/Xlib.h>

namespace sdl {

bool XServerRendersDirectly() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    int opcode = 0;
    int event = 0;
    int error = 0;
    const bool direct = XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
                        XQueryExtension(display, "DRI2", &opcode, &event, &error);
    XCloseDisplay(display);
    return direct;
}

}  // namespace sdl
