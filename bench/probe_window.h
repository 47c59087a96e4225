// A program's window seen from outside, through the X server: found by its
// process id, a rectangle of its pixels read, each presented frame seen as a
// damage event, and key presses sent with XTest, as a keyboard sends them.
#ifndef NIKU_BENCH_PROBE_WINDOW_H
#define NIKU_BENCH_PROBE_WINDOW_H

#include "bench/probe_figures.h"

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace probe {

// A rectangle of the window, in window coordinates.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

// What the probes read after each presented frame: columns 44-75 (the
// character's body), rows 150-479, across the three lanes.
constexpr Area CharacterStrip{44, 150, 32, 330};

class GameWindow {
public:
    // Opens $DISPLAY, waits up to `timeoutMs` for a viewable window of the
    // process `pid`, gives it the focus and watches it. `area` is in the
    // pixels of the picture, shown `scale` times enlarged from the window's
    // corner (read at every scale-th pixel). Throws std::runtime_error.
    GameWindow(pid_t pid, Area area, double timeoutMs, int scale = 1);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Frames presented since the last wait, and when the probe saw them.
    struct Frames {
        int count = 0;        // 0: none within the time
        double arrival = -1;  // when the newest arrived (NowMs)
    };
    // Waits until a frame is presented or `timeoutMs` has passed.
    Frames WaitForFrames(double timeoutMs);
    // Reads the area: width x height pixels 0x00RRGGBB, row by row.
    const std::vector<std::uint32_t>& ReadArea();
    // Presses (down) or releases a key, given as an X keysym.
    void SendKey(unsigned long keysym, bool down);
    // Takes the keyboard focus from every window: the window becomes inactive.
    void TakeFocusAway();

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace probe

#endif
