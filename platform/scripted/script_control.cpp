// The test's side of the scripted backend: setting the scene and reading the
// trace.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/scripted/scripted_state.h"

namespace script {

void HoldKey(int keyCode, int from, int to) {
    // Ranges add up per key, and KeyHeldAt counts both ends: a range of 3 to 5 holds the key on
    // frames 3, 4 and 5.
    State().keyRanges[keyCode].emplace_back(from, to);
}

void HoldKeyFrom(int keyCode, int from) {
    HoldKey(keyCode, from, 1 << 30);
}

void CloseWindowAtFrame(int frame) {
    State().closeFrame = frame;
}

void DeactivateAtFrame(int frame, int milliseconds) {
    // A missing frame starts at 0, so repeated calls add up: 200 and 300 for one frame put the
    // game away for 500 ms. PumpWindowMessages uses the entry once, when the flip count equals the
    // frame.
    State().deactivations[frame] += milliseconds;
}

void SetCalendarSeconds(long long seconds) {
    State().calendarSeconds = seconds;
}

void QueueCalendarSeconds(const std::vector<long long>& seconds) {
    // Appending keeps answers already waiting ahead of the new ones.
    State().calendarQueue.insert(State().calendarQueue.end(), seconds.begin(), seconds.end());
}

void SetClockMilliseconds(int milliseconds) {
    State().clockMicros = static_cast<long long>(milliseconds) * 1000;
    // Dropping the carried fraction makes later times depend only on this setting: from 100 ms,
    // three flips add 16666, 16667 and 16667 µs and land on exactly 150 ms.
    State().flipRemainder = 0;
}

void FailInit() {
    State().failInit = true;
}

void LimitFrames(int frames) {
    State().frameLimit = frames;
}

void RecordCalls(bool on) {
    State().recording = on;
}

void OnFlip(void (*observer)()) {
    State().flipObserver = observer;
}

// This is the live list, which grows as the game runs; an iterator or element reference kept
// across further calls can be invalidated.
const std::vector<Event>& Trace() {
    return State().trace;
}

// Each flip made while recording stores the trace size at that moment, so a frame's events lie
// between the previous stored size and its own. With sizes 4 and 9, frame 1 is events 4 to 8. A
// frame not yet flipped gives an empty list.
std::vector<Event> FrameEvents(int frame) {
    const auto& positions = State().flipPositions;
    if (frame < 0 || static_cast<size_t>(frame) >= positions.size()) {
        return {};
    }
    size_t begin = frame == 0 ? 0 : positions[static_cast<size_t>(frame) - 1];
    size_t end = positions[static_cast<size_t>(frame)];
    return std::vector<Event>(State().trace.begin() + static_cast<long>(begin),
                              State().trace.begin() + static_cast<long>(end));
}

std::vector<Event> PendingEvents() {
    const auto& positions = State().flipPositions;
    // Before the first stored flip the whole trace is pending.
    size_t begin = positions.empty() ? 0 : positions.back();
    return std::vector<Event>(State().trace.begin() + static_cast<long>(begin), State().trace.end());
}

int FlipCount() {
    return State().flips;
}

int NowMilliseconds() {
    // The mask keeps the result non-negative, wrapping to 0 after 2147483647 ms, just as
    // GetMilliseconds does for the game.
    return static_cast<int>((State().clockMicros / 1000) & 0x7FFFFFFF);
}

bool IsLooping(const std::string& file) {
    for (int handle : State().loopingSounds) {
        // Only handles found in sounds enter loopingSounds, so this lookup never adds an entry.
        if (State().sounds[handle].file == file) {
            return true;
        }
    }
    return false;
}

bool Initialised() {
    return State().initialised;
}

bool Ended() {
    return State().ended;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::path target(path);
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path());
    }
    // The temporary stream closes at the end of this statement, so the file can be read back at
    // once. Binary mode keeps the line-end bytes of a PNG signature intact.
    std::ofstream(target, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void RemoveFile(const std::string& path) {
    std::filesystem::remove(path);
}

void WriteGameFiles() {
    static const char* const pictures[] = {
        "back.png",          "ki.png",           "miss_ki.png",
        "steak.png",         "dokukinoko.png",   "sald.png",
        "chuusya.png",       "main.png",         "main_kinoko.png",
        "main_chuusya.png",  "title_back.png",   "title_Ku.png",
        "title_Ri.png",      "title_Mo.png",     "title_Pa.png",
        "title_Ta.png",      "cursor.png",       "ItemDescription_back.png",
        "STAFFIntroduction_back.png", "story_back.png", "HiScore_back.png",
        "NoHiScore_back.png",
    };
    static const char* const sounds[] = {
        "main_back.mp3",     "title_back.mp3",  "gameover_back.mp3",
        "gameover_hiscore_back.mp3", "get_stake.mp3", "lost_stake.mp3",
        "get_sarada.mp3",
    };
    for (const char* name : pictures) {
        // The loaders here check only the leading signature, so these few bytes are enough for a
        // picture to load; the sounds below rely on their ID3 prefix likewise.
        WriteFile(std::string("素材/") + name, "\x89PNG\r\n\x1a\n(scripted picture)");
    }
    for (const char* name : sounds) {
        WriteFile(std::string("音楽/") + name, "ID3(scripted sound)");
    }
}

}  // namespace script
