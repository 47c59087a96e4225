/*
 * Holds the single state object that the test's scripting calls write and the platform operations
 * read and advance, with the key lookup and event recording both sides rely on.
 */
#include "platform/scripted/scripted_state.h"

namespace script {

ScriptedState& State() {
    static ScriptedState state;
    return state;
}

bool KeyHeldAt(int keyCode, int frame) {
    auto found = State().keyRanges.find(keyCode);
    if (found == State().keyRanges.end()) {
        return false;
    }
    for (const auto& [from, to] : found->second) {
        if (frame >= from && frame <= to) {
            return true;
        }
    }
    return false;
}

void Record(Event event) {
    if (!State().recording) {
        return;
    }
    // Stamped here, so callers leave the frame unset; events before the first flip get frame 0.
    event.frame = State().flips;
    State().trace.push_back(std::move(event));
}

bool Recording() {
    return State().recording;
}

}  // namespace script
