// Drives the real game through its screens for the frame benchmarks: the
// title with all five logo letters falling, games at speed 3 and 12, and the
// result screen. The driver only watches the presented frames (through a
// backend's flip hook) and acts between two of them: it presses keys, moves
// the clock, and sets the play state that the next frame starts from.
#ifndef NIKU_BENCH_GAME_DRIVER_H
#define NIKU_BENCH_GAME_DRIVER_H

#include "bench/frame_stats.h"

#include <string>
#include <vector>

namespace bench {

// What the driver asks of the backend the game runs on.
struct BackendLevers {
    void (*tap)(int keyCode);                // the key is held while the next frame is drawn
    void (*advanceClock)(int milliseconds);  // GetMilliseconds jumps forward
    void (*dropTexts)();                     // the text cache empties; nullptr: the backend has none
    void (*close)();                         // the window closes
};

struct DriveOptions {
    int warmFrames = 30;       // frames of each phase before the measured ones
    int measuredFrames = 1800;  // frames measured in each phase
    bool fullField = true;     // every one of the 30 cells holds an item, set again before each
                               // play frame a little further left, as in play; otherwise the
                               // field fills as in a game
};

// The measured frames of one phase.
struct PhaseResult {
    std::string name;  // "title", "play.speed3", "play.speed3.newtexts", ..., "result"
    FrameStats stats;
};

// Runs GameMain from start to end under the driver. The backend's flip hook
// must call OnPresentedFrame.
std::vector<PhaseResult> DriveGame(const BackendLevers& levers, const DriveOptions& options);

// The driver's reaction to a presented frame.
void OnPresentedFrame();

}  // namespace bench

#endif
