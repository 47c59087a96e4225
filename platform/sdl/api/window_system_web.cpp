// The window system in a browser: none of SDL's message boxes (the page
// shows the program's standard error), and no other copy's window to bring
// forward (each tab is a page of its own).
#include "platform/sdl/api/window_system.h"

namespace sdl {

bool MessageBoxesShown() {
    return false;
}

void BringRunningCopyForward() {}

}  // namespace sdl
