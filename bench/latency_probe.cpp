// The latency probe: plays the real game from outside, through the X server,
// as a player at a keyboard would: presses Up or Down at random moments and
// times each to the first presented frame in which the character stands in
// the new lane; times every frame of play; answers the result with Enter.
//
//   latency_probe <pid> <name> <presses> <seconds of play> [stretch] [games] [scale] [count file]
//       plays until it has timed that many presses and that much play, and
//       `games` games (1) have ended. With `stretch` seconds, it also takes
//       the game's share of a core that long on the title (from 10 s on) and
//       on the first result screen, and over its play; then its peak memory. `scale`: the
//       picture's enlargement; the count file: bench/alloc_counter.cpp's
//   latency_probe <pid> <name> background <seconds>
//       a game started, then the focus taken away (the game pauses): its share
//
// prints "values latency.<name>.times" and pacing.<name>.intervals (ms),
// "figure cpu.<name>[.title|.play|.result].*" and memory.<name>.*.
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

using namespace probe;

constexpr double LostMs = 500;  // a press that moves nothing within this is lost
constexpr double ShortestGapMs = 120, LongestGapMs = 400;  // from a press's answer to the next press
constexpr double ResultAfterMs = 1000;   // no game for this long: the result screen
constexpr double EnterEveryMs = 1500;    // Enter again on a screen that stays
constexpr double GiveUpMs = 15 * 60e3;   // the whole run

struct Options {
    size_t presses = 0;
    double playSeconds = 0, stretchSeconds = 0;
    int games = 1;
};

struct Run {
    std::vector<double> latencies;  // key-to-screen times of the measured presses
    std::vector<double> intervals;  // between two presented frames of play
    double playMs = 0;              // sum of the intervals
    int lost = 0;                   // presses that moved nothing within LostMs
    int ended = 0;                  // games that reached the result screen
    Usage play, result, laterPlay;  // laterPlay: from the second game on, every picture drawn before
};

// Where in a frame each press falls after a presented frame: one at random in
// each of `count` equal parts of the frame, in random order, so that the
// median does not wander as that of independent moments would.
std::vector<double> PressPhases(size_t count, std::mt19937& generator) {
    std::uniform_real_distribution<double> within(0.0, 1.0);
    std::vector<double> phases(count);
    for (size_t i = 0; i < count; ++i) {
        phases[i] = (static_cast<double>(i) + within(generator)) / static_cast<double>(count) * FrameMs;
    }
    std::shuffle(phases.begin(), phases.end(), generator);
    return phases;
}

Run Measure(GameWindow& window, const Process& process, const std::vector<std::uint32_t>& field,
            const Options& options) {
    std::mt19937 generator(1);
    std::uniform_real_distribution<double> gap(ShortestGapMs, LongestGapMs);
    const std::vector<double> phases = PressPhases(options.presses, generator);
    const bool shares = options.stretchSeconds > 0;
    size_t pressesSent = 0;
    Run run;
    bool waiting = false;        // a press sent, its answer (a move to `target`) not seen yet
    double sentAt = 0;
    Screen target = PlayTop;
    unsigned long heldKey = 0;   // keysym held down, 0 for none
    double releaseAt = 0;
    double nextPressAt = -1;     // when the next press goes, -1 until a game shows
    double lastFrameAt = -1;     // when the latest frame arrived, and whether it showed a game
    bool lastFramePlay = false;
    Screen screen = OtherScreen; // what the strip showed when last read
    double otherSince = -1;      // since when the strip shows neither a game nor the field
    double lastEnterAt = -1e9;
    bool wasOnResult = false;
    double frames = 0;
    Usage last = shares ? Now(process, 0) : Usage{};
    const double giveUpAt = NowMs() + GiveUpMs;

    // The next press: a random gap after `from`, then on to its place in the frame.
    auto planPress = [&](double from) {
        const double earliest = from + gap(generator);
        const double phase = phases[pressesSent % phases.size()];
        const double intoFrame = std::fmod(earliest - lastFrameAt, FrameMs);
        nextPressAt = earliest + std::fmod(phase - intoFrame + FrameMs, FrameMs);
    };
    auto resultToMeasure = [&] { return shares && run.ended <= 1 && run.result.ms < options.stretchSeconds * 1e3; };

    while (run.latencies.size() < options.presses || run.playMs < options.playSeconds * 1e3 ||
           run.ended < options.games || resultToMeasure()) {
        const double now = NowMs();
        if (now > giveUpAt) {
            throw std::runtime_error("the run took too long");
        }
        // Sleep until a frame, a release or a press is due (1 ms while a press waits).
        double wakeAt = now + (waiting ? 1.0 : 50.0);
        if (heldKey != 0) {
            wakeAt = std::min(wakeAt, releaseAt);
        } else if (screen <= PlayBottom && !waiting && nextPressAt >= 0 && run.latencies.size() < options.presses) {
            wakeAt = std::min(wakeAt, nextPressAt);
        }
        const GameWindow::Frames arrived = window.WaitForFrames(std::max(0.0, wakeAt - now));
        const double at = arrived.count > 0 ? arrived.arrival : NowMs();
        frames += arrived.count;
        if (arrived.count > 0 || waiting) {
            screen = Classify(window.ReadArea(), field);
        }
        const bool play = screen <= PlayBottom;
        otherSince = screen == OtherScreen ? (otherSince < 0 ? at : otherSince) : -1;
        const bool onResult = otherSince >= 0 && at - otherSince > ResultAfterMs;
        const bool resultGoesOn = onResult && wasOnResult;
        run.ended += onResult && !wasOnResult ? 1 : 0;
        wasOnResult = onResult;
        if (shares && (arrived.count > 0 || onResult)) {
            const Usage moment = Now(process, frames);
            if (play && lastFramePlay && arrived.count > 0) {
                run.play.Add(last, moment);
                if (run.ended > 0) {
                    run.laterPlay.Add(last, moment);
                }
            } else if (resultGoesOn && run.ended == 1 && resultToMeasure()) {
                run.result.Add(last, moment);
            }
            last = moment;
        }
        if (arrived.count > 0) {
            if (play && lastFramePlay) {
                NoteFrames(run.intervals, at - lastFrameAt, arrived.count);
                run.playMs += at - lastFrameAt;
            }
            if (play && !lastFramePlay && !waiting) {
                planPress(at);  // the game's first press
            }
            lastFrameAt = at;
            lastFramePlay = play;
        }

        if (waiting) {
            if (!play) {
                waiting = false;  // the game ended (or the picture is not a game's) under the press
            } else if (screen == target) {
                run.latencies.push_back(at - sentAt);
                waiting = false;
                planPress(std::max(at, releaseAt));
            } else if (at - sentAt > LostMs) {
                ++run.lost;
                waiting = false;
                planPress(at);
            }
        }
        if (heldKey != 0 && NowMs() >= releaseAt) {
            window.SendKey(heldKey, false);
            heldKey = 0;
        }
        if (heldKey == 0 && onResult && at - lastEnterAt > EnterEveryMs && !resultToMeasure()) {
            heldKey = XK_Return;  // the result screen: はい is chosen at first
            lastEnterAt = NowMs();
            releaseAt = lastEnterAt + HoldMs;
            window.SendKey(heldKey, true);
        } else if (play && heldKey == 0 && !waiting && nextPressAt >= 0 && NowMs() >= nextPressAt &&
                   run.latencies.size() < options.presses) {
            // Up from the bottom, down from the top, either from the middle.
            const bool up = screen == PlayBottom || (screen == PlayMiddle && (generator() & 1) != 0);
            target = static_cast<Screen>(screen + (up ? -1 : 1));
            heldKey = up ? XK_Up : XK_Down;
            sentAt = NowMs();
            window.SendKey(heldKey, true);
            waiting = true;
            ++pressesSent;
            releaseAt = sentAt + HoldMs;
        }
    }
    if (heldKey != 0) {
        window.SendKey(heldKey, false);
    }
    return run;
}

// `seconds` of the window left to itself: the process's share and frames.
Usage Still(GameWindow& window, const Process& process, double seconds) {
    const Usage start = Now(process, 0);
    const double frames = Watch(window, seconds * 1e3);
    Usage stretch;
    stretch.Add(start, Now(process, frames));
    return stretch;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <pid> <name> <presses>|background <seconds> [stretch games scale count]\n",
                     argv[0]);
        return 2;
    }
    const auto pid = static_cast<pid_t>(std::atoi(argv[1]));
    const std::string name = argv[2];
    const bool background = std::string(argv[3]) == "background";
    Options options;
    options.presses = background ? 0 : static_cast<size_t>(std::max(1, std::atoi(argv[3])));
    options.playSeconds = std::atof(argv[4]);
    options.stretchSeconds = argc > 5 ? std::atof(argv[5]) : 0;
    options.games = argc > 6 ? std::atoi(argv[6]) : 1;
    try {
        const Process process(pid, argc > 8 ? argv[8] : nullptr);
        GameWindow window(pid, CharacterStrip, 30e3, argc > 7 ? std::atoi(argv[7]) : 1);
        if (background) {
            StartFirstGame(window);
            Watch(window, 2000);
            window.TakeFocusAway();
            Watch(window, 3000);
            PrintUsage("cpu." + name, Still(window, process, options.playSeconds), process);
            return 0;
        }
        Usage title;
        if (options.stretchSeconds > 0) {
            Watch(window, 10000);  // every logo letter has fallen in and been drawn once
            title = Still(window, process, options.stretchSeconds);
        }
        const std::vector<std::uint32_t> field = StartFirstGame(window);
        const Run run = Measure(window, process, field, options);
        PrintValues("latency." + name + ".times", run.latencies);
        PrintValues("pacing." + name + ".intervals", run.intervals);
        if (options.stretchSeconds > 0) {
            PrintUsage("cpu." + name + ".title", title, process);
            PrintUsage("cpu." + name + ".play", run.play, process);
            PrintUsage("cpu." + name + ".later_play", run.laterPlay, process);
            PrintUsage("cpu." + name + ".result", run.result, process);
            PrintFigure("memory." + name + ".peak_mb", process.PeakMb());
            PrintFigure("memory." + name + ".games", run.ended);
        }
        if (run.lost > static_cast<int>(options.presses / 20)) {
            std::fprintf(stderr, "%d presses moved nothing: the probe lost the character\n", run.lost);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "latency_probe: %s\n", error.what());
        return 1;
    }
    return 0;
}
