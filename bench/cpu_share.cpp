// The share of one processor core that a program takes, from the kernel's
// count of its CPU time (utime + stime of /proc/<pid>/stat, all its threads)
// over stretches of wall time, its window watched from outside through the X
// server for the frames it presents (watching costs the program nothing).
//
//   cpu_share <pid> <name> still [seconds]
//       the program left to itself (the presented floor), from 3 s after its
//       window appears
//   cpu_share <pid> <name> session [seconds] [scale] [games] [counts file]
//       the game from its start: `seconds` on the title; then played from
//       the title (Enter) as a player who moves but does not aim (Up or Down
//       every 300 to 700 ms), its stretches of play counted from 2 s into the
//       first game until they add up to `seconds`; `seconds` on the first
//       result screen, from 1 s after it shows; はい (Enter) there until
//       `games` whole games have ended. Then the peak resident memory. With
//       a counts file (bench/alloc_counter.cpp preloaded into the game), the
//       allocations of each stretch. `scale`: the window shows the picture
//       that many times enlarged
//   cpu_share <pid> <name> background [seconds]
//       a game started, then the keyboard focus taken from every window, as
//       when the player turns to another program: the game pauses
//
// prints "figure cpu.<name>[.<stretch>].percent" (of one core),
// .frames_per_second, .frames, and in a session .news and .mallocs (calls in
// the stretch on the game's main thread) and memory.<name>.peak_mb.
#include "bench/probe_figures.h"
#include "bench/probe_screen.h"
#include "bench/probe_window.h"

#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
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

constexpr double TickMs = 100;  // the strip is read and the CPU time taken this often in a session
constexpr double SettleMs = 3000;
constexpr double SettleInPlayMs = 2000;
constexpr double SettleInResultMs = 1000;
constexpr double ShortestGapMs = 300;  // between two lane changes
constexpr double LongestGapMs = 700;
constexpr double EnterEveryMs = 1500;  // はい again while the result screen stays
constexpr double GiveUpMs = 10 * 60e3;

// The CPU time the process has taken so far, all its threads, in milliseconds.
double CpuMs(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line) || line.rfind(')') == std::string::npos) {
        throw std::runtime_error("cannot read /proc/" + std::to_string(pid) + "/stat (has it ended?)");
    }
    // After the name in parentheses: state (field 3) ... utime (14), stime (15).
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string field;
    long long ticks = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        ticks += number >= 14 ? std::stoll(field) : 0;
    }
    return static_cast<double>(ticks) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The peak resident memory of the process, in megabytes (VmHWM).
double PeakMb(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    double kilobytes = 0;
    while (file >> key && key != "VmHWM:") {
        file.ignore(1 << 12, '\n');
    }
    file >> kilobytes;
    return kilobytes / 1024.0;
}

// The counts the preloaded counter keeps: news, mallocs (zero without one).
class Counts {
public:
    explicit Counts(const char* path) {
        const int file = path != nullptr ? open(path, O_RDONLY) : -1;
        void* shared = file >= 0 ? mmap(nullptr, 16, PROT_READ, MAP_SHARED, file, 0) : MAP_FAILED;
        if (file >= 0) {
            close(file);
        }
        counts_ = shared != MAP_FAILED ? static_cast<const volatile std::uint64_t*>(shared) : nullptr;
    }
    std::uint64_t Get(int which) const { return counts_ != nullptr ? counts_[which] : 0; }

private:
    const volatile std::uint64_t* counts_ = nullptr;
};

// A moment of the measured program: its CPU time, allocations, frames seen.
struct Moment {
    double at = 0;
    double cpuMs = 0;
    std::uint64_t news = 0;
    std::uint64_t mallocs = 0;
    long frames = 0;
};

struct Stretch {
    double cpuMs = 0;
    double wallMs = 0;
    double news = 0;
    double mallocs = 0;
    long frames = 0;
    void Add(const Moment& from, const Moment& to) {
        wallMs += to.at - from.at;
        cpuMs += to.cpuMs - from.cpuMs;
        news += static_cast<double>(to.news - from.news);
        mallocs += static_cast<double>(to.mallocs - from.mallocs);
        frames += to.frames - from.frames;
    }
};

struct Watched {
    probe::GameWindow& window;
    pid_t pid;
    const Counts& counts;
    long frames = 0;
    Moment Now() const { return Moment{NowMs(), CpuMs(pid), counts.Get(0), counts.Get(1), frames}; }
    // Lets the window present frames until `until` (NowMs), counting them.
    void WatchUntil(double until) {
        while (NowMs() < until) {
            frames += window.WaitForFrames(until - NowMs()).count;
        }
    }
    void Tap(unsigned long keysym) {
        window.SendKey(keysym, true);
        WatchUntil(NowMs() + probe::HoldMs);
        window.SendKey(keysym, false);
    }
};

Stretch MeasureStretch(Watched& watched, double seconds) {
    const Moment start = watched.Now();
    watched.WatchUntil(start.at + seconds * 1e3);
    Stretch stretch;
    stretch.Add(start, watched.Now());
    return stretch;
}

struct Session {
    Stretch play;
    Stretch result;
    int gamesEnded = 0;
};

// From the title: play, the first result screen, and on to `games` games.
Session PlayGames(Watched& watched, double seconds, int games) {
    const std::vector<std::uint32_t> field = probe::StartFirstGame(watched.window);
    std::mt19937 generator(1);
    std::uniform_real_distribution<double> gap(ShortestGapMs, LongestGapMs);
    Session session;
    const double settledAt = NowMs() + SettleInPlayMs;
    const double giveUpAt = NowMs() + GiveUpMs;
    double nextPressAt = NowMs() + gap(generator);
    double otherSince = -1;
    double lastEnterAt = -1e9;
    bool lastPlay = true;
    bool lastResult = false;
    Moment last = watched.Now();
    while (session.gamesEnded < games || session.play.wallMs < seconds * 1e3 ||
           session.result.wallMs < seconds * 1e3) {
        if (NowMs() > giveUpAt) {
            throw std::runtime_error("the games took too long");
        }
        watched.WatchUntil(last.at + TickMs);
        const probe::Screen screen = probe::Classify(watched.window.ReadArea(), field);
        const Moment now = watched.Now();
        const bool play = screen <= probe::PlayBottom;
        if (play && lastPlay && now.at >= settledAt && session.play.wallMs < seconds * 1e3) {
            session.play.Add(last, now);
        }
        if (screen == probe::OtherScreen && otherSince < 0) {
            otherSince = now.at;
        } else if (screen != probe::OtherScreen) {
            otherSince = -1;
        }
        const bool onResult = otherSince >= 0 && now.at - otherSince > SettleInResultMs;
        if (onResult && !lastResult) {
            ++session.gamesEnded;
        }
        const bool measuringResult = onResult && session.gamesEnded == 1 && session.result.wallMs < seconds * 1e3;
        if (measuringResult && lastResult) {
            session.result.Add(last, now);
        }
        lastPlay = play;
        lastResult = onResult;
        last = now;
        if (play && now.at >= nextPressAt) {
            // Up from the bottom, down from the top, either from the middle.
            const bool up = screen == probe::PlayBottom || (screen == probe::PlayMiddle && (generator() & 1) != 0);
            watched.Tap(up ? XK_Up : XK_Down);
            nextPressAt = NowMs() + gap(generator);
        } else if (onResult && !measuringResult && now.at - lastEnterAt > EnterEveryMs &&
                   (session.gamesEnded < games || session.play.wallMs < seconds * 1e3)) {
            watched.Tap(XK_Return);  // はい
            lastEnterAt = NowMs();
        }
    }
    return session;
}

void Print(const std::string& prefix, const Stretch& stretch, bool allocations) {
    probe::PrintFigure(prefix + ".percent", 100 * stretch.cpuMs / stretch.wallMs);
    probe::PrintFigure(prefix + ".frames_per_second", static_cast<double>(stretch.frames) * 1e3 / stretch.wallMs);
    probe::PrintFigure(prefix + ".frames", static_cast<double>(stretch.frames));
    if (allocations) {
        probe::PrintFigure(prefix + ".news", stretch.news);
        probe::PrintFigure(prefix + ".mallocs", stretch.mallocs);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <pid> <name> still|session|background [seconds] ...\n", argv[0]);
        return 2;
    }
    const auto pid = static_cast<pid_t>(std::atoi(argv[1]));
    const std::string prefix = std::string("cpu.") + argv[2];
    const std::string what = argv[3];
    const double seconds = argc > 4 ? std::atof(argv[4]) : 20;
    try {
        const int scale = what == "session" && argc > 5 ? std::atoi(argv[5]) : 1;
        const Counts counts(what == "session" && argc > 7 ? argv[7] : nullptr);
        probe::GameWindow window(pid, probe::CharacterStrip, 30e3, scale);
        Watched watched{window, pid, counts};
        watched.WatchUntil(NowMs() + SettleMs);
        if (what == "still") {
            Print(prefix, MeasureStretch(watched, seconds), false);
        } else if (what == "session") {
            const bool allocations = argc > 7;
            Print(prefix + ".title", MeasureStretch(watched, seconds), allocations);
            const Session session = PlayGames(watched, seconds, argc > 6 ? std::atoi(argv[6]) : 1);
            Print(prefix + ".play", session.play, allocations);
            Print(prefix + ".result", session.result, allocations);
            probe::PrintFigure("memory." + std::string(argv[2]) + ".peak_mb", PeakMb(pid));
            probe::PrintFigure("memory." + std::string(argv[2]) + ".games", session.gamesEnded);
        } else if (what == "background") {
            probe::StartFirstGame(window);
            watched.WatchUntil(NowMs() + SettleInPlayMs);
            window.TakeFocusAway();
            watched.WatchUntil(NowMs() + SettleMs);
            Print(prefix, MeasureStretch(watched, seconds), false);
        } else {
            std::fprintf(stderr, "cpu_share: still, session or background, not %s\n", what.c_str());
            return 2;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cpu_share: %s\n", error.what());
        return 1;
    }
    return 0;
}
