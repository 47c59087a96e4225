// The single-instance lock in a browser: one tab of the game at a time, as
// one copy at a time runs on the desktop, because each tab reads the kept
// files into memory once and writes its whole copy back at each store: a
// second tab would undo the first one's record with its own older copy.
//
// flock has no meaning here (the files are the page's own, in memory). The
// browser's lock between the tabs of one site is the Web Locks API
// (navigator.locks): the lock "niku-matsuri" is asked for without waiting
// (ifAvailable) and held until ReleaseInstanceLock, or until the tab closes,
// which releases it by itself, so a crash leaves no stale lock. Where the
// API is missing (a page served over plain http from another machine is no
// secure context, and the API is offered only to those), there is no lock:
// the game plays on, and it is then up to the player to keep to one tab.
#include "platform/sdl/files/files.h"

#include <emscripten.h>

namespace sdl {
namespace {

// 1 when the lock is now held, 0 when another tab holds it, -1 when the
// browser has no locks.
EM_ASYNC_JS(int, RequestTabLock, (), {
    if (!navigator.locks) {
        return -1;
    }
    return await new Promise(function(answer) {
        navigator.locks.request("niku-matsuri", {ifAvailable : true}, function(lock) {
            if (!lock) {
                answer(0);
                return undefined;
            }
            answer(1);
            // Held until this promise settles.
            return new Promise(function(release) { Module["nikuReleaseTabLock"] = release; });
        });
    });
});

EM_JS(void, ReleaseTabLock, (), {
    if (Module["nikuReleaseTabLock"]) {
        Module["nikuReleaseTabLock"]();
        delete Module["nikuReleaseTabLock"];
    }
});

// The lock is held (or the browser has none to take).
bool held = false;

}  // namespace

bool AcquireInstanceLock(std::string& reason, bool& anotherCopy) {
    anotherCopy = false;
    if (held) {
        return true;
    }
    if (RequestTabLock() == 0) {
        anotherCopy = true;
        // The page shows the reason to the player as it is: in both languages.
        reason = "このブラウザーの別のタブでゲームが開いています — the game is already open in another tab of this browser";
        return false;
    }
    held = true;
    return true;
}

void ReleaseInstanceLock() {
    if (held) {
        ReleaseTabLock();
        held = false;
    }
}

}  // namespace sdl
