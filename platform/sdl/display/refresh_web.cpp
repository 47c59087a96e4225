// The refresh in a browser: its animation frames. A page cannot wait for the
// display when it presents, and its timers fire late and unevenly; but the
// browser calls requestAnimationFrame's callbacks once for each refresh of
// the screen, evenly, and a frame drawn in one is shown at that refresh. A
// frame that waits for the next one after its present is paced as vsync
// paces it on the desktop.
#include "platform/sdl/display/refresh.h"

#include <emscripten.h>

namespace sdl {
namespace {

// The rate refresh_web.js measured as the page loaded.
EM_ASYNC_JS(double, MeasuredRefreshHz, (), {
    return await Module["nikuRefreshHz"]();
});

// Gives the page back to the browser until its next animation frame.
EM_ASYNC_JS(void, NextAnimationFrame, (), {
    await new Promise(function(resolve) { requestAnimationFrame(resolve); });
});

}  // namespace

double RefreshToFollowHz() {
    return MeasuredRefreshHz();
}

void WaitForRefresh() {
    NextAnimationFrame();
}

}  // namespace sdl
