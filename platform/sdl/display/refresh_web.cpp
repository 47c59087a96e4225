// The refresh in a browser: its animation frames. A page cannot wait for the
// display when it presents, and its timers fire a millisecond or several
// late, unevenly; but the browser calls requestAnimationFrame's callbacks once
// for each refresh of the screen the page is on, evenly, and a frame drawn
// in one of them is shown at that refresh. refresh_web.js measures their
// rate while the page loads; a frame that waits for the next one of them
// after its present is paced as vsync paces it on the desktop.
#include "platform/sdl/display/refresh.h"

#include <emscripten.h>

namespace sdl {
namespace {

// The rate refresh_web.js measured, waiting for it when it is not done yet,
// but no longer than a second (a page in the background has no animation
// frames until it is shown): 0 when there is none.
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
