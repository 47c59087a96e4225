// The scripted backend's one record of state: what the test scripted and
// what the game did. Shared by the platform operations and the test API.
#ifndef NIKU_PLATFORM_SCRIPTED_SCRIPTED_STATE_H
#define NIKU_PLATFORM_SCRIPTED_SCRIPTED_STATE_H

#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/scripted/script.h"

namespace script {

// A loaded picture, sound or font, by handle.
struct Resource {
    std::string file;  // UTF-8, as the game named it (pictures, sounds)
    std::string face;  // UTF-8 (fonts)
    int size = 0;      // fonts
    int antialiased = 0;
};

struct ScriptedState {
    // --- What the test scripted ---
    std::map<int, std::vector<std::pair<int, int>>> keyRanges;  // key -> [from, to] frames
    int closeFrame = -1;                             // -1: the window never closes
    std::map<int, int> deactivations;                // frame -> milliseconds in the background
    long long calendarSeconds = 0;                   // GetCalendarSeconds after the queue
    std::deque<long long> calendarQueue;             // answers given first, one per call
    bool failInit = false;                           // InitPlatform returns -1
    int frameLimit = 1000000;                        // flips after which the window counts as closed

    // --- The virtual world ---
    int flips = 0;                 // FlipBackBuffer calls so far
    long long clockMicros = 0;     // the virtual clock
    long long flipRemainder = 0;   // sixtieths of a microsecond carried between flips
    bool closed = false;           // PumpWindowMessages has reported the close
    bool initialised = false;
    bool ended = false;
    int nextHandle = 1;                    // handles are issued from 1 up
    std::map<int, Resource> pictures;
    std::map<int, Resource> sounds;
    std::map<int, Resource> fonts;
    std::set<int> loopingSounds;           // sound handles started looped and not stopped
    std::string defaultFace = "ＭＳ ゴシック";  // UTF-8
    std::string defaultFaceCp932;          // the last face the game set, as it gave it
    int defaultSize = 16;

    // --- What the game did ---
    bool recording = true;                 // calls are recorded in trace (RecordCalls)
    void (*flipObserver)() = nullptr;      // called after each flip (OnFlip)
    std::vector<Event> trace;
    std::vector<size_t> flipPositions;  // trace size at each flip
};

ScriptedState& State();
// Whether the key is held while the given frame is drawn.
bool KeyHeldAt(int keyCode, int frame);
// Appends an event stamped with the current frame, while recording.
void Record(Event event);
// Whether calls are recorded (see RecordCalls).
bool Recording();

}  // namespace script

#endif
