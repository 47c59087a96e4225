// The scripted window, keyboard, clock and operating system: the player and
// the passing of time as a test scripted them.
#include <sys/stat.h>

#include "platform/common/report.h"
#include "platform/common/text_encoding.h"
#include "platform/platform.h"
#include "platform/scripted/scripted_state.h"

using script::State;

namespace {

bool WindowClosing() {
    const auto& state = State();
    return state.closed || (state.closeFrame >= 0 && state.flips >= state.closeFrame) ||
           state.flips >= state.frameLimit;
}

// Keys that the final wait ignores: Caps Lock and the two input-mode keys.
bool IgnoredByWait(int keyCode) {
    return keyCode == KeyCapsLock || keyCode == KeyKana || keyCode == KeyKanji;
}

bool AnyKeyHeldAt(int frame) {
    for (const auto& [keyCode, ranges] : State().keyRanges) {
        if (!IgnoredByWait(keyCode) && script::KeyHeldAt(keyCode, frame)) {
            return true;
        }
    }
    return false;
}

}  // namespace

int ChangeWindowMode(int) {
    return 0;
}

int InitPlatform() {
    if (State().failInit) {
        return -1;
    }
    State().initialised = true;
    return 0;
}

int SetDrawTargetToBackBuffer(int) {
    return 0;
}

int PumpWindowMessages() {
    auto& state = State();
    if (WindowClosing()) {
        state.closed = true;
        return -1;
    }
    auto away = state.deactivations.find(state.flips);
    if (away != state.deactivations.end()) {
        // In the background: the game stands still while the clock runs on.
        state.clockMicros += static_cast<long long>(away->second) * 1000;
        state.deactivations.erase(away);
    }
    return 0;
}

// Polls the key timeline frame by frame from the current one: first until
// every key is up, then until one goes down.
int WaitForAnyInput() {
    auto& state = State();
    int frame = state.flips;
    if (!WindowClosing()) {
        const int limit = state.flips + state.frameLimit;
        while (frame < limit && AnyKeyHeldAt(frame)) {
            ++frame;
        }
        while (frame < limit && !AnyKeyHeldAt(frame)) {
            ++frame;
        }
    }
    script::Event event;
    event.op = script::Op::WaitForInput;
    event.x = frame;
    script::Record(event);
    return 0;
}

int EndPlatform() {
    State().ended = true;
    return 0;
}

int IsKeyHeld(int keyCode) {
    return script::KeyHeldAt(keyCode, State().flips) ? 1 : 0;
}

int ReadKeyboardState(unsigned char* keys) {
    for (int code = 0; code < KeyCount; ++code) {
        keys[code] = script::KeyHeldAt(code, State().flips) ? 1 : 0;
    }
    return 0;
}

int ClearBackBuffer() {
    if (!script::Recording()) {
        return 0;
    }
    script::Event event;
    event.op = script::Op::Clear;
    script::Record(event);
    return 0;
}

// A display refresh of 1/60 s: the clock advances by 16666 or 16667 µs.
int FlipBackBuffer() {
    auto& state = State();
    if (state.recording) {
        state.flipPositions.push_back(state.trace.size());
    }
    state.flips += 1;
    state.flipRemainder += 1000000;
    state.clockMicros += state.flipRemainder / 60;
    state.flipRemainder %= 60;
    if (state.flipObserver != nullptr) {
        state.flipObserver();
    }
    return 0;
}

int GetMilliseconds(int) {
    return static_cast<int>((State().clockMicros / 1000) & 0x7FFFFFFF);
}

int PathFileExistsA(const char* path) {
    struct stat info {};
    return stat(platform::DecodeGamePath(path).c_str(), &info) == 0 ? 1 : 0;
}

void SleepMilliseconds(int milliseconds) {
    script::Event event;
    event.op = script::Op::Sleep;
    event.x = milliseconds;
    script::Record(event);
    State().clockMicros += static_cast<long long>(milliseconds) * 1000;
}

long long GetCalendarSeconds() {
    auto& state = State();
    if (!state.calendarQueue.empty()) {
        long long seconds = state.calendarQueue.front();
        state.calendarQueue.pop_front();
        return seconds;
    }
    return state.calendarSeconds;
}

void ReportStartupFailure(const char* reason) {
    platform::ReportLine(platform::DecodeCp932(reason));
}
