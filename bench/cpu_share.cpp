// The share of one processor core that a program takes, from the kernel's
// count of its CPU time: utime + stime of /proc/<pid>/stat (all its threads,
// in clock ticks) over a stretch of wall time. Its window is watched from
// outside, through the X server, as the latency probe watches it (watching
// costs the program nothing: the server reports the frames).
//
//   cpu_share <pid> <name> still [seconds] [settle]
//       the program left to itself (the game's title, the presented floor):
//       `settle` seconds (3) after its window appears, then `seconds` (20)
//   cpu_share <pid> <name> play [seconds] [scale]
//       the game played from the title (Enter), as a player who moves but
//       does not aim: Up or Down every 300 to 700 ms, and Enter (はい) on
//       the result screen. Only stretches in which the probe's strip shows a
//       game count, from 2 s into the first game, until they add up to
//       `seconds` (20). `scale`: the window shows the picture that many
//       times enlarged (1)
//   cpu_share <pid> <name> result [seconds] [scale]
//       the game played from the title without a key until its result
//       screen, which is then left to itself: 1 s after it appears, for
//       `seconds` (20)
//   cpu_share <pid> <name> background [seconds]
//       a game started, then the keyboard focus taken from every window, as
//       when the player turns to another program: the game pauses; measured
//       3 s later, for `seconds` (20)
//
// prints "figure cpu.<name>.percent" (of one core), cpu.<name>.seconds (the
// stretch measured) and cpu.<name>.frames_per_second (frames the window
// presented in it).
#include "bench/probe_figures.h"
#include "bench/probe_screen.h"
#include "bench/probe_window.h"

#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using probe::NowMs;

constexpr double TickMs = 100;         // the strip is read and the CPU time taken this often in play
constexpr double SettleInPlayMs = 2000;
constexpr double ShortestGapMs = 300;  // between two lane changes
constexpr double LongestGapMs = 700;
constexpr double EnterAfterMs = 500;   // on a screen that is not a game's
constexpr double EnterEveryMs = 1500;
constexpr double GiveUpMs = 5 * 60e3;

// The CPU time the process has taken so far, all its threads, in clock ticks.
long long CpuTicks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line) || line.rfind(')') == std::string::npos) {
        throw std::runtime_error("cannot read /proc/" + std::to_string(pid) + "/stat (has it ended?)");
    }
    // After the name in parentheses: state (field 3) ... utime (14), stime (15).
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) {
            utime = std::stoll(field);
        } else if (number == 15) {
            stime = std::stoll(field);
        }
    }
    return utime + stime;
}

double TicksToMs(long long ticks) {
    return static_cast<double>(ticks) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Share {
    double cpuMs = 0;
    double wallMs = 0;
    int frames = 0;
};

// The whole stretch from now, the window's frames counted.
Share MeasureStretch(probe::GameWindow& window, pid_t pid, double seconds) {
    Share share;
    const long long startTicks = CpuTicks(pid);
    const double start = NowMs();
    const double until = start + seconds * 1e3;
    while (NowMs() < until) {
        share.frames += window.WaitForFrames(until - NowMs()).count;
    }
    share.cpuMs = TicksToMs(CpuTicks(pid) - startTicks);
    share.wallMs = NowMs() - start;
    return share;
}

// The game played from the title; only its stretches of play count.
Share MeasurePlay(probe::GameWindow& window, pid_t pid, double seconds) {
    const std::vector<std::uint32_t> field = probe::StartFirstGame(window);
    std::mt19937 generator(1);
    std::uniform_real_distribution<double> gap(ShortestGapMs, LongestGapMs);
    Share share;
    const double settledAt = NowMs() + SettleInPlayMs;
    const double giveUpAt = NowMs() + GiveUpMs;
    double nextTick = NowMs();
    double nextPressAt = NowMs() + gap(generator);
    unsigned long heldKey = 0;
    double releaseAt = 0;
    double otherSince = -1;
    double lastEnterAt = -1e9;
    bool lastPlay = false;
    double lastAt = 0;
    long long lastTicks = 0;
    int frames = 0;
    while (share.wallMs < seconds * 1e3) {
        if (NowMs() > giveUpAt) {
            throw std::runtime_error("too little play within the time");
        }
        const double wakeAt = heldKey != 0 ? std::min(nextTick, releaseAt) : nextTick;
        frames += window.WaitForFrames(std::max(0.0, wakeAt - NowMs())).count;
        if (heldKey != 0 && NowMs() >= releaseAt) {
            window.SendKey(heldKey, false);
            heldKey = 0;
        }
        if (NowMs() < nextTick) {
            continue;
        }
        nextTick += TickMs;
        const probe::Screen screen = probe::Classify(window.ReadArea(), field);
        const long long ticks = CpuTicks(pid);
        const double at = NowMs();
        const bool play = screen <= probe::PlayBottom;
        if (play && lastPlay && at >= settledAt) {
            share.wallMs += at - lastAt;
            share.cpuMs += TicksToMs(ticks - lastTicks);
            share.frames += frames;
        }
        frames = 0;
        lastPlay = play;
        lastAt = at;
        lastTicks = ticks;

        otherSince = screen == probe::OtherScreen ? (otherSince < 0 ? at : otherSince) : -1;
        if (heldKey != 0) {
            continue;
        }
        if (play && at >= nextPressAt) {
            // Up from the bottom, down from the top, either from the middle.
            const bool up = screen == probe::PlayBottom || (screen == probe::PlayMiddle && (generator() & 1) != 0);
            heldKey = up ? XK_Up : XK_Down;
            nextPressAt = at + gap(generator);
        } else if (otherSince >= 0 && at - otherSince > EnterAfterMs && at - lastEnterAt > EnterEveryMs) {
            heldKey = XK_Return;  // はい on the result screen
            lastEnterAt = at;
        } else {
            continue;
        }
        window.SendKey(heldKey, true);
        releaseAt = at + probe::HoldMs;
    }
    if (heldKey != 0) {
        window.SendKey(heldKey, false);
    }
    return share;
}

// The game played from the title without a key until its result screen.
void PlayToTheResult(probe::GameWindow& window) {
    const std::vector<std::uint32_t> field = probe::StartFirstGame(window);
    const double giveUpAt = NowMs() + GiveUpMs;
    for (bool played = false;;) {
        if (NowMs() > giveUpAt) {
            throw std::runtime_error("no result screen within the time");
        }
        window.WaitForFrames(TickMs);
        const bool play = probe::Classify(window.ReadArea(), field) <= probe::PlayBottom;
        if (played && !play) {
            return;
        }
        played = played || play;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <pid> <name> still|play|result|background [seconds] [settle|scale]\n",
                     argv[0]);
        return 2;
    }
    const auto pid = static_cast<pid_t>(std::atoi(argv[1]));
    const std::string name = argv[2];
    const std::string what = argv[3];
    const double seconds = argc > 4 ? std::atof(argv[4]) : 20;
    try {
        Share share;
        if (what == "still") {
            probe::GameWindow window(pid, probe::CharacterStrip, 30e3);
            probe::Watch(window, (argc > 5 ? std::atof(argv[5]) : 3) * 1e3);
            share = MeasureStretch(window, pid, seconds);
        } else if (what == "play") {
            probe::GameWindow window(pid, probe::CharacterStrip, 30e3, argc > 5 ? std::atoi(argv[5]) : 1);
            share = MeasurePlay(window, pid, seconds);
        } else if (what == "result") {
            probe::GameWindow window(pid, probe::CharacterStrip, 30e3, argc > 5 ? std::atoi(argv[5]) : 1);
            PlayToTheResult(window);
            probe::Watch(window, 1000);
            share = MeasureStretch(window, pid, seconds);
        } else if (what == "background") {
            probe::GameWindow window(pid, probe::CharacterStrip, 30e3);
            probe::StartFirstGame(window);
            probe::Watch(window, SettleInPlayMs);
            window.TakeFocusAway();
            probe::Watch(window, 3000);
            share = MeasureStretch(window, pid, seconds);
        } else {
            std::fprintf(stderr, "cpu_share: still, play, result or background, not %s\n", what.c_str());
            return 2;
        }
        const std::string prefix = "cpu." + name;
        probe::PrintFigure(prefix + ".percent", 100 * share.cpuMs / share.wallMs);
        probe::PrintFigure(prefix + ".seconds", share.wallMs / 1e3);
        probe::PrintFigure(prefix + ".frames_per_second", share.frames * 1e3 / share.wallMs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cpu_share: %s\n", error.what());
        return 1;
    }
    return 0;
}
