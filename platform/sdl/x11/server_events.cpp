// Whether the X server sent anything: asked before SDL's pump, which reads
// the connection twice and does its own round of work even when nothing came.
#include "platform/sdl/x11/x11.h"
#include "platform/sdl/x11/x11_window.h"

namespace sdl {

bool XServerSentNothing(SDL_Window* window) {
    X11Window x11;
    if (!X11WindowOf(window, x11)) {
        return false;
    }
    // Events already read (with a reply SDL waited for, or by an earlier
    // look) are in Xlib's queue; QueuedAfterReading adds what the socket
    // holds, without waiting and without sending anything.
    return XEventsQueued(x11.display, QueuedAfterReading) == 0;
}

}  // namespace sdl
