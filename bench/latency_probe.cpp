// The latency probe: plays the real game from outside, through the X server,
// as a player at a keyboard would. In a game it presses Up or Down at random
// moments and times each press to the first presented frame in which the
// character stands in the new lane; it also times every presented frame of
// play. Between games it answers the title and the result screen with Enter.
//
//   latency_probe <pid of the game> <name> [presses] [seconds of play] [seed]
//
// prints "figure latency.<name>.*" (key to screen, see PrintLatency) and
// "figure pacing.<name>.*" (presented frames of play, see PrintPacing), once
// it has measured that many presses (200) and frame intervals of play that
// add up to that many seconds (60).
//
// The presses fall at random moments, spread evenly over the frame (see
// PressPhases). The character is found by reading a strip of the window
// across the three lanes at once after each presented frame, and at least
// once a millisecond while a press waits for its answer; between, the probe
// sleeps, so that it takes as little as it can from the game it measures.
// Of each lane the strip looks at the rows that only the character ever
// covers there (below the items of its lane, above those of the next), so
// passing items never read as a move.
#include "bench/probe_figures.h"
#include "bench/probe_screen.h"
#include "bench/probe_window.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using probe::HoldMs;
using probe::NowMs;
using probe::Screen;
using probe::PlayTop;
using probe::PlayMiddle;
using probe::PlayBottom;
using probe::OtherScreen;

constexpr double LostMs = 500;           // a press that moves nothing within this is lost
constexpr double ShortestGapMs = 120;    // between a press's answer (or release) and the next press
constexpr double LongestGapMs = 400;
constexpr double EnterEveryMs = 1500;    // Enter again on a screen that stays
constexpr double GiveUpMs = 15 * 60e3;   // the whole run

struct Press {
    bool waiting = false;      // sent, its answer not seen yet
    double sentAt = 0;         // when the key went down
    Screen target = PlayTop;   // the lane that answers it
};

struct Run {
    std::vector<double> latencies;  // key-to-screen times of the measured presses
    std::vector<double> intervals;  // between two presented frames of play
    double playMs = 0;              // sum of the intervals
    int lost = 0;                   // presses that moved nothing within LostMs
    int discarded = 0;              // presses that a game's end overtook
    int together = 0;               // frames of play that reached the probe with the one before
};

// Where in a frame each press falls, as a time after a presented frame: one
// at random within each of `count` equal parts of the frame, in random order.
// A press at a random moment waits for the game's next key read anywhere
// from nothing to a whole frame; spreading the presses evenly over the frame
// measures what such presses feel on average, without the half a millisecond
// that the median of 200 independent moments wanders from run to run.
std::vector<double> PressPhases(size_t count, std::mt19937& generator) {
    std::uniform_real_distribution<double> within(0.0, 1.0);
    std::vector<double> phases(count);
    for (size_t i = 0; i < count; ++i) {
        phases[i] = (static_cast<double>(i) + within(generator)) / static_cast<double>(count) * probe::FrameMs;
    }
    std::shuffle(phases.begin(), phases.end(), generator);
    return phases;
}

Run Measure(probe::GameWindow& window, const std::vector<std::uint32_t>& field, size_t presses,
            double playSeconds, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> gap(ShortestGapMs, LongestGapMs);
    const std::vector<double> phases = PressPhases(presses, generator);
    size_t pressesSent = 0;
    Run run;
    Press press;
    unsigned long heldKey = 0;   // keysym held down, 0 for none
    double releaseAt = 0;
    double nextPressAt = -1;     // when the next press goes, -1 until a game shows
    double lastFrameAt = -1;     // when the latest frame arrived
    bool lastFramePlay = false;  // whether it showed a game
    Screen screen = OtherScreen; // what the strip showed when last read
    double otherSince = -1;      // since when the strip shows neither a game nor the field
    double lastEnterAt = -1e9;
    const double giveUpAt = NowMs() + GiveUpMs;

    // The next press: a random gap after `from`, then on to its place in the frame.
    auto planPress = [&](double from) {
        const double earliest = from + gap(generator);
        const double phase = phases[pressesSent % phases.size()];
        const double intoFrame = std::fmod(earliest - lastFrameAt, probe::FrameMs);
        nextPressAt = earliest + std::fmod(phase - intoFrame + probe::FrameMs, probe::FrameMs);
    };

    while (run.latencies.size() < presses || run.playMs < playSeconds * 1e3) {
        const double now = NowMs();
        if (now > giveUpAt) {
            throw std::runtime_error("the run took too long");
        }
        // While a press waits for its answer, read at least once a millisecond;
        // otherwise sleep until a frame is presented, a key is to be released
        // or the next press is due (and no longer than 50 ms, to check the clock).
        double wakeAt = now + (press.waiting ? 1.0 : 50.0);
        if (heldKey != 0) {
            wakeAt = std::min(wakeAt, releaseAt);
        } else if (screen <= PlayBottom && !press.waiting && nextPressAt >= 0 &&
                   run.latencies.size() < presses) {
            wakeAt = std::min(wakeAt, nextPressAt);
        }
        const probe::GameWindow::Frames frames = window.WaitForFrames(std::max(0.0, wakeAt - now));
        const double at = frames.count > 0 ? frames.arrival : NowMs();
        if (frames.count > 0 || press.waiting) {
            screen = probe::Classify(window.ReadArea(), field);
        }
        const bool play = screen <= PlayBottom;
        if (frames.count > 0) {
            if (play && lastFramePlay) {
                probe::NoteFrames(run.intervals, at - lastFrameAt, frames.count);
                run.playMs += at - lastFrameAt;
                run.together += frames.count - 1;
            }
            const bool gameBegins = play && !lastFramePlay;
            lastFrameAt = at;
            lastFramePlay = play;
            if (gameBegins && !press.waiting) {
                planPress(at);  // its first press
            }
        }

        if (press.waiting) {
            if (!play) {
                ++run.discarded;  // the game ended (or the picture is not a game's) under the press
                press.waiting = false;
            } else if (screen == press.target) {
                run.latencies.push_back(at - press.sentAt);
                press.waiting = false;
                planPress(std::max(at, releaseAt));
            } else if (at - press.sentAt > LostMs) {
                ++run.lost;
                press.waiting = false;
                planPress(at);
            }
        }
        if (heldKey != 0 && NowMs() >= releaseAt) {
            window.SendKey(heldKey, false);
            heldKey = 0;
        }

        otherSince = screen == OtherScreen ? (otherSince < 0 ? at : otherSince) : -1;
        if (heldKey == 0 && otherSince >= 0 && at - otherSince > 500 && at - lastEnterAt > EnterEveryMs) {
            // The result screen (or the title): はい / スタート is chosen at first.
            heldKey = XK_Return;
            lastEnterAt = NowMs();
            releaseAt = lastEnterAt + HoldMs;
            window.SendKey(heldKey, true);
        } else if (play && heldKey == 0 && !press.waiting && nextPressAt >= 0 && NowMs() >= nextPressAt &&
                   run.latencies.size() < presses) {
            // Up from the bottom, down from the top, either from the middle.
            bool up = screen == PlayBottom || (screen == PlayMiddle && (generator() & 1) != 0);
            press.target = static_cast<Screen>(screen + (up ? -1 : 1));
            heldKey = up ? XK_Up : XK_Down;
            press.sentAt = NowMs();
            window.SendKey(heldKey, true);
            press.waiting = true;
            ++pressesSent;
            releaseAt = press.sentAt + HoldMs;
        }
    }
    if (heldKey != 0) {
        window.SendKey(heldKey, false);
    }
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <pid of the game> <name> [presses] [seconds of play] [seed]\n", argv[0]);
        return 2;
    }
    const auto pid = static_cast<pid_t>(std::atoi(argv[1]));
    const std::string name = argv[2];
    const size_t presses = argc > 3 ? static_cast<size_t>(std::atoi(argv[3])) : 200;
    const double playSeconds = argc > 4 ? std::atof(argv[4]) : 60;
    const unsigned seed = argc > 5 ? static_cast<unsigned>(std::atoi(argv[5])) : 1;
    if (argc > 3 && std::atoi(argv[3]) < 1) {
        std::fprintf(stderr, "latency_probe: it needs at least one press to time\n");
        return 2;
    }
    try {
        probe::GameWindow window(pid, probe::CharacterStrip, 30e3);
        const std::vector<std::uint32_t> field = probe::StartFirstGame(window);
        Run run = Measure(window, field, presses, playSeconds, seed);
        probe::PrintLatency("latency." + name, run.latencies);
        probe::PrintFigure("latency." + name + ".lost", run.lost);
        probe::PrintFigure("latency." + name + ".discarded", run.discarded);
        probe::PrintPacing("pacing." + name, run.intervals);
        probe::PrintFigure("pacing." + name + ".together", run.together);
        if (run.lost > static_cast<int>(presses / 20)) {
            std::fprintf(stderr, "%d presses moved nothing: the probe lost the character\n", run.lost);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "latency_probe: %s\n", error.what());
        return 1;
    }
    return 0;
}
