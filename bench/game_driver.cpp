#include "bench/game_driver.h"

#include "common/game_assets.h"
#include "common/scenes.h"
#include "platform/keycodes.h"
#include "play/play_state.h"
#include "screens/title_screen.h"
#include "shell/game_main.h"

namespace bench {
namespace {

enum class Stage { Title, WaitPlay, Play, WaitResult, Result, Done };

struct PlayPhase {
    const char* name;
    int speed;
    bool newTexts;  // both status texts rendered anew in every frame, and the weight's changed
};

constexpr PlayPhase playPhases[] = {
    {"play.speed3", 3, false},
    {"play.speed3.newtexts", 3, true},
    {"play.speed12", 12, false},
    {"play.speed12.newtexts", 12, true},
};
constexpr int playPhaseCount = sizeof playPhases / sizeof playPhases[0];

struct Driver {
    BackendLevers levers{};
    DriveOptions options;
    Stage stage = Stage::Title;
    int framesInStage = 0;
    int phase = 0;
    bool measuring = false;
    FrameStats current;
    Sample last;
    bool sawPlayScene = false;
    int spawnCountdownAtEntry = 0;
    ItemGrid fullField{};
    int fieldOffset = 0;  // how far left of its place the full field starts the next frame
    std::vector<PhaseResult> results;
};

Driver driver;

// Counts the frame just presented into the phase, starting the measurement
// after the warm-up. Returns true once the phase's measured frames are done.
bool CountFrame(const char* name) {
    ++driver.framesInStage;
    if (driver.framesInStage == driver.options.warmFrames) {
        driver.measuring = true;
        driver.current = FrameStats{};
        return false;
    }
    if (driver.measuring && driver.current.frames >= driver.options.measuredFrames) {
        driver.measuring = false;
        driver.results.push_back(PhaseResult{name, driver.current});
        driver.framesInStage = 0;
        return true;
    }
    return false;
}

// A letter that has (almost) landed starts its fall again from the top.
void KeepLettersFalling() {
    for (LogoLetter& letter : logoLetters) {
        if (letter.y > letter.fallLimit - 3) {
            letter.y = 0;
        }
    }
}

// Ten columns of three items each, 50 pixels apart, the rightmost entering
// the window; moved left up to 49 pixels (SetUpPlayFrame) and then by a
// frame at speed 12, all are still right of the player's column: drawn,
// never judged.
ItemGrid MakeFullField() {
    const int kinds[] = {Steak, PoisonMushroom, Salad, Injection};
    const int pictures[] = {gameAssets.steakPicture, gameAssets.poisonMushroomPicture,
                            gameAssets.saladPicture, gameAssets.injectionPicture};
    ItemGrid grid{};
    for (int lane = 0; lane < LaneCount; ++lane) {
        for (int slot = 0; slot < SlotCount; ++slot) {
            const int which = (lane + slot) % 4;
            grid.cells[lane][slot] = ItemCell{1, 179 + 50 * slot, 0, kinds[which], pictures[which]};
        }
    }
    return grid;
}

// Sets the state the next play frame starts from.
void SetUpPlayFrame(const PlayPhase& phase) {
    playState.speed = phase.speed;
    // No speed step (the weight stays at most 10); with new texts the weight
    // text changes every frame (the speed text cannot without the scroll).
    playState.weight = phase.newTexts ? driver.framesInStage % 10 : 0;
    playState.misses = 0;  // the game goes on
    if (driver.options.fullField) {
        // The field moves on by the speed from frame to frame, as in play,
        // and starts over after fifty pixels: no item is drawn where it was
        // in the frame before.
        itemGrid = driver.fullField;
        for (auto& lane : itemGrid.cells) {
            for (ItemCell& cell : lane) {
                cell.x -= driver.fieldOffset;
            }
        }
        driver.fieldOffset = (driver.fieldOffset + phase.speed) % 50;
    }
    if (phase.newTexts && driver.levers.dropTexts != nullptr) {
        driver.levers.dropTexts();
    }
}

bool PhaseRuns(int phase) {
    return !playPhases[phase].newTexts || driver.levers.dropTexts != nullptr;
}

void Step() {
    switch (driver.stage) {
        case Stage::Title:
            if (driver.framesInStage == 0) {
                driver.levers.advanceClock(8000);  // every letter is due from the next frame
            }
            if (CountFrame("title")) {
                driver.levers.tap(KeyEnter);  // スタート
                driver.stage = Stage::WaitPlay;
                return;
            }
            KeepLettersFalling();
            return;
        case Stage::WaitPlay:
            // The intro changes nothing of the field; the first play frame
            // counts the spawn countdown down.
            if (currentScene != Play) {
                return;
            }
            if (!driver.sawPlayScene) {
                driver.sawPlayScene = true;
                driver.spawnCountdownAtEntry = playState.spawnCountdown;
                return;
            }
            if (playState.spawnCountdown == driver.spawnCountdownAtEntry) {
                return;
            }
            driver.fullField = MakeFullField();
            driver.stage = Stage::Play;
            driver.framesInStage = 0;
            driver.phase = 0;
            SetUpPlayFrame(playPhases[0]);
            return;
        case Stage::Play:
            if (CountFrame(playPhases[driver.phase].name)) {
                do {
                    ++driver.phase;
                } while (driver.phase < playPhaseCount && !PhaseRuns(driver.phase));
                if (driver.phase == playPhaseCount) {
                    playState.misses = 3;  // the next frame ends the game
                    driver.stage = Stage::WaitResult;
                    return;
                }
            }
            SetUpPlayFrame(playPhases[driver.phase]);
            return;
        case Stage::WaitResult:
            if (currentScene == Result) {
                driver.stage = Stage::Result;
                driver.framesInStage = 0;
            }
            return;
        case Stage::Result:
            if (CountFrame("result")) {
                driver.levers.close();
                driver.stage = Stage::Done;
            }
            return;
        case Stage::Done:
            return;
    }
}

}  // namespace

void OnPresentedFrame() {
    const Sample now = TakeSample();
    if (driver.measuring) {
        driver.current.Add(driver.last, now);
    }
    Step();
    driver.last = TakeSample();  // the driver's own work is left out
}

std::vector<PhaseResult> DriveGame(const BackendLevers& levers, const DriveOptions& options) {
    driver = Driver{};
    driver.levers = levers;
    driver.options = options;
    driver.results.reserve(8);
    GameMain();
    return driver.results;
}

}  // namespace bench
