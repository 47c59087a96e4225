// The game's own work, on the scripted backend with its recording off: whole
// frames of the title, of games at speed 3 and 12, and of the result screen
// (time and heap allocations per frame), and UpdateItems alone.
#include "bench/frame_stats.h"
#include "bench/game_driver.h"
#include "platform/scripted/script.h"
#include "play/items.h"
#include "play/play_state.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void Tap(int keyCode) {
    script::HoldKey(keyCode, script::FlipCount(), script::FlipCount());
}

void AdvanceClock(int milliseconds) {
    script::SetClockMilliseconds(script::NowMilliseconds() + milliseconds);
}

void CloseWindow() {
    script::CloseWindowAtFrame(script::FlipCount());
}

// Nanoseconds per UpdateItems call at a speed, on the field as a game fills
// it (items spawn, scroll, are judged and leave), the best of five runs.
double UpdateItemsNanoseconds(int speed) {
    constexpr int Calls = 1000000;
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        ResetPlay();
        playState.speed = speed;
        for (int i = 0; i < 10000; ++i) {
            UpdateItems();
        }
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Calls; ++i) {
            UpdateItems();
        }
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(end - start).count() / Calls);
    }
    return best;
}

}  // namespace

int main() {
    // The scripted game reads and writes its files in the working folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("niku-logic-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    script::WriteGameFiles();
    script::RecordCalls(false);
    script::OnFlip(bench::OnPresentedFrame);

    bench::DriveOptions options;
    options.fullField = false;
    options.warmFrames = 300;
    options.measuredFrames = 100000;
    const bench::BackendLevers levers{Tap, AdvanceClock, nullptr, CloseWindow};
    const auto results = bench::DriveGame(levers, options);
    for (const bench::PhaseResult& result : results) {
        bench::PrintFrameStats("scripted." + result.name, result.stats);
    }
    // UpdateItems with the pictures and sounds the game loaded.
    bench::PrintFigure("logic.update_items.speed3_ns", UpdateItemsNanoseconds(3));
    bench::PrintFigure("logic.update_items.speed12_ns", UpdateItemsNanoseconds(12));

    std::filesystem::current_path(folder.parent_path());
    std::filesystem::remove_all(folder);
    return results.size() == 4 ? 0 : 1;
}
