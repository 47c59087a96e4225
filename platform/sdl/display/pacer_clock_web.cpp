// The pacer's clock in a browser: the page's clock (performance.now(), as
// emscripten_get_now gives it), and sleeps that hand the page back to the
// browser, so that it shows the frame, plays the sound and takes the keys
// meanwhile. A program that waited in a loop would hold the whole page
// still; with ASYNCIFY the program's stack is put aside at each sleep and
// taken up again when it ends.
//
// Two ways to sleep, since a browser's timers are coarse: emscripten_sleep
// waits on setTimeout, which fires a millisecond or so late and, once timers
// nest (each of our sleeps is set from the end of the one before), never
// sooner than 4 ms; so it covers the long part of a wait only, and the last
// couple of milliseconds are spent handing the page back through a message
// posted to itself (MessageChannel), which the browser delivers as soon as
// it has done what it had waiting, without any such floor.
#include "platform/sdl/display/pacer_clock.h"

#include <emscripten.h>

namespace sdl {
namespace {

constexpr std::int64_t Millisecond = 1000000;
// How much of a wait is left to the messages: what a timer may be late by.
constexpr std::int64_t TimerSlack = 2 * Millisecond;

// Hands the page back to the browser until it has handled what it had
// waiting (input, drawing, sound, timers), through one message to itself.
EM_ASYNC_JS(void, YieldToPage, (), {
    if (!Module["nikuYield"]) {
        var channel = new MessageChannel();
        var waiting = [];
        channel.port1.onmessage = function() { waiting.shift()(); };
        Module["nikuYield"] = function(resume) {
            waiting.push(resume);
            channel.port2.postMessage(0);
        };
    }
    await new Promise(Module["nikuYield"]);
});

class PageClock final : public PacerClock {
public:
    std::int64_t Now() override {
        return static_cast<std::int64_t>(emscripten_get_now() * 1e6);
    }

    void SleepUntil(std::int64_t time) override {
        for (std::int64_t left = time - Now(); left > 0; left = time - Now()) {
            if (left > TimerSlack + Millisecond) {
                emscripten_sleep(static_cast<unsigned>((left - TimerSlack) / Millisecond));
            } else {
                YieldToPage();
            }
        }
    }
};

}  // namespace

PacerClock& MonotonicClock() {
    static PageClock clock;
    return clock;
}

}  // namespace sdl
