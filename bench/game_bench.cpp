// The real game on the SDL backend, measured. Run under an X server (see
// bench/run.py), from a folder holding 素材/ and 音楽/.
//
//   game_bench frames [PREFIX FRAMES]
//                       frames of the title, of games at speed 3 and 12 with
//                       a full field, and of the result screen, unpaced:
//                       wall and CPU time, heap allocations per frame; with
//                       PREFIX, FRAMES frames a phase and figures PREFIX.*
//                       (run.py starts it full screen on larger displays)
//   game_bench startup  from process start to the first presented title
//                       frame, over several starts of `game_bench first-frame`
//   game_bench session  peak resident memory over three whole games
#include "bench/frame_stats.h"
#include "bench/game_driver.h"
#include "common/game_assets.h"
#include "common/scenes.h"
#include "platform/keycodes.h"
#include "platform/sdl/testing/testing.h"
#include "shell/game_main.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace hooks = platform::sdl_testing;

long long MonotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ---- Keys, as a keyboard would send them ------------------------------------

SDL_Scancode ScancodeOf(int keyCode) {
    switch (keyCode) {
        case KeyEnter: return SDL_SCANCODE_RETURN;
        case KeyDown: return SDL_SCANCODE_DOWN;
        default: return SDL_SCANCODE_UNKNOWN;
    }
}

SDL_Scancode keyToRelease = SDL_SCANCODE_UNKNOWN;

// Presses the key now; it is released at the next presented frame.
void Tap(int keyCode) {
    keyToRelease = ScancodeOf(keyCode);
    hooks::PushKeyEvent(keyToRelease, true);
}

void ReleaseTappedKey() {
    if (keyToRelease != SDL_SCANCODE_UNKNOWN) {
        hooks::PushKeyEvent(keyToRelease, false);
        keyToRelease = SDL_SCANCODE_UNKNOWN;
    }
}

void CloseWindow() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// ---- frames ------------------------------------------------------------------

char videoDriver[64] = "";

void FramesObserver() {
    ReleaseTappedKey();
    if (videoDriver[0] == '\0') {
        std::snprintf(videoDriver, sizeof videoDriver, "%s", hooks::VideoDriver().c_str());
    }
    bench::OnPresentedFrame();
}

int windowWidth = 0;
int windowHeight = 0;
bool accelerated = false;

void ScaledFramesObserver() {
    if (windowWidth == 0) {
        int x = 0;
        int y = 0;
        hooks::WindowPlace(x, y, windowWidth, windowHeight);
        accelerated = hooks::PresentPath() == "accelerated";
    }
    FramesObserver();
}

int RunFrames(const std::string& prefix, int frames) {
    hooks::SetPacing(false);
    hooks::SetFlipObserver(prefix == "sdl" ? FramesObserver : ScaledFramesObserver);
    bench::DriveOptions options;
    if (frames > 0) {
        options.measuredFrames = frames;
    }
    const bench::BackendLevers levers{Tap, hooks::AdvanceClock, hooks::DropTextCache, CloseWindow};
    const std::vector<bench::PhaseResult> results = bench::DriveGame(levers, options);
    for (const bench::PhaseResult& result : results) {
        bench::PrintFrameStats(prefix + "." + result.name, result.stats);
    }
    bench::PrintFigure(prefix + ".video_driver", videoDriver);
    if (prefix != "sdl") {
        bench::PrintFigure(prefix + ".window_width", windowWidth);
        bench::PrintFigure(prefix + ".window_height", windowHeight);
        bench::PrintFigure(prefix + ".present_path", accelerated ? "accelerated" : "software");
    }
    return results.size() == 6 ? 0 : 1;
}

// ---- startup -----------------------------------------------------------------

// In the started copy: at the first presented frame, tells the time and
// whether all seven sounds were loaded, then closes the window.
void FirstFrameObserver() {
    const long long now = MonotonicNanoseconds();
    const int sounds[] = {gameAssets.mainMusic,       gameAssets.titleMusic,
                          gameAssets.gameOverMusic,   gameAssets.gameOverHiScoreMusic,
                          gameAssets.getSteakSound,   gameAssets.lostSteakSound,
                          gameAssets.getSaladSound};
    int loaded = 0;
    for (int sound : sounds) {
        loaded += sound != -1 ? 1 : 0;
    }
    std::printf("first-frame %lld %d %d\n", now, loaded, currentScene == Title ? 1 : 0);
    std::fflush(stdout);
    hooks::SetFlipObserver(nullptr);
    CloseWindow();
}

int RunFirstFrame() {
    hooks::SetFlipObserver(FirstFrameObserver);
    return GameMain();
}

struct StartResult {
    double milliseconds = -1;
    int soundsLoaded = 0;
    bool onTitle = false;
};

StartResult StartOnce(const char* self) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char* arguments[] = {const_cast<char*>(self), const_cast<char*>("first-frame"), nullptr};
    const long long started = MonotonicNanoseconds();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    StartResult result;
    if (spawned == 0) {
        std::string output;
        char buffer[256];
        ssize_t count = 0;
        while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
            output.append(buffer, static_cast<size_t>(count));
        }
        int status = 0;
        waitpid(child, &status, 0);
        long long at = 0;
        int loaded = 0;
        int onTitle = 0;
        if (std::sscanf(output.c_str(), "first-frame %lld %d %d", &at, &loaded, &onTitle) == 3) {
            result.milliseconds = static_cast<double>(at - started) / 1e6;
            result.soundsLoaded = loaded;
            result.onTitle = onTitle == 1;
        }
    }
    close(pipeEnds[0]);
    return result;
}

int RunStartup() {
    constexpr int Starts = 10;
    StartOnce("/proc/self/exe");  // brings the files into the page cache
    std::vector<double> times;
    int soundsLoaded = 7;
    for (int i = 0; i < Starts; ++i) {
        StartResult result = StartOnce("/proc/self/exe");
        if (result.milliseconds < 0 || !result.onTitle) {
            std::fprintf(stderr, "game_bench: a start gave no first frame of the title\n");
            return 1;
        }
        times.push_back(result.milliseconds);
        soundsLoaded = std::min(soundsLoaded, result.soundsLoaded);
    }
    std::sort(times.begin(), times.end());
    bench::PrintFigure("startup.ms_median", (times[Starts / 2 - 1] + times[Starts / 2]) / 2);
    bench::PrintFigure("startup.ms_max", times.back());
    bench::PrintFigure("startup.sounds_loaded", soundsLoaded);
    return 0;
}

// ---- session -----------------------------------------------------------------

// Three games, played as a person who never moves would: スタート on the
// title, はい twice on the result screen, then いいえ, and the window closes
// on the title.
struct Session {
    int scene = -1;
    int framesInScene = 0;
    int games = 0;
    int frames = 0;
};

Session session;

void SessionObserver() {
    ReleaseTappedKey();
    ++session.frames;
    if (currentScene != session.scene) {
        session.scene = currentScene;
        session.framesInScene = 0;
        if (currentScene == Play) {
            ++session.games;
        }
    }
    ++session.framesInScene;
    if (session.framesInScene != 5 && session.framesInScene != 10) {
        return;
    }
    if (session.scene == Title && session.framesInScene == 5) {
        if (session.games == 0) {
            Tap(KeyEnter);
        } else {
            CloseWindow();
        }
    } else if (session.scene == Result) {
        if (session.games < 3) {
            if (session.framesInScene == 5) {
                Tap(KeyEnter);
            }
        } else {
            Tap(session.framesInScene == 5 ? KeyDown : KeyEnter);
        }
    }
}

int RunSession() {
    hooks::SetPacing(false);
    hooks::SetFlipObserver(SessionObserver);
    GameMain();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    bench::PrintFigure("memory.peak_mb", static_cast<double>(usage.ru_maxrss) / 1024.0);
    bench::PrintFigure("memory.games", session.games);
    bench::PrintFigure("memory.frames", session.frames);
    return session.games == 3 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "frames") {
        return RunFrames(argc > 3 ? argv[2] : "sdl", argc > 3 ? std::atoi(argv[3]) : 0);
    }
    if (mode == "startup") {
        return RunStartup();
    }
    if (mode == "first-frame") {
        return RunFirstFrame();
    }
    if (mode == "session") {
        return RunSession();
    }
    std::fprintf(stderr, "usage: game_bench frames|startup|session\n");
    return 2;
}
