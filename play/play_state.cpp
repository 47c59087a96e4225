#include "play/play_state.h"

#include "common/load_picture.h"

PlayState playState = {
    0,    // weight
    0,    // misses
    3,    // speed
    0,    // playerX
    210,  // laneY: the middle lane
    0,    // mushroomActive
    0,    // injectionActive
    0,    // effectStartSecond
    0,    // clockOriginMs
    0,    // elapsedSeconds
    0,    // spawnCountdown
    0,    // nextSlot
    0,    // highScore
    0,    // newRecord
    0,    // lifeIcon1
    0,    // lifeIcon2
};

// Every cell starts inactive at x 600 with no item.
static ItemGrid StartGrid() {
    ItemGrid grid = {};
    for (auto& lane : grid.cells) {
        for (auto& cell : lane) {
            cell.x = ItemStartX;
        }
    }
    return grid;
}

ItemGrid itemGrid = StartGrid();
PatternBuffer patternBuffer = {};

// The two life-icon pictures, loaded on first need; -1 until a load has
// succeeded, so a failed one is tried again at the next need.
static int lifePicture = -1;
static int lostLifePicture = -1;

int ReloadLifeIcons() {
    playState.lifeIcon1 = playState.misses >= 1 ? LoadPictureIfMissing(&lostLifePicture, "素材\\miss_ki.png")
                                                : LoadPictureIfMissing(&lifePicture, "素材\\ki.png");
    if (playState.lifeIcon1 == -1) {
        return 0;
    }
    playState.lifeIcon2 = playState.misses >= 2 ? LoadPictureIfMissing(&lostLifePicture, "素材\\miss_ki.png")
                                                : LoadPictureIfMissing(&lifePicture, "素材\\ki.png");
    return playState.lifeIcon2 != -1 ? 1 : 0;
}

void ResetPlay() {
    for (auto& lane : itemGrid.cells) {
        for (auto& cell : lane) {
            cell.active = 0;
            cell.x = ItemStartX;
            cell.judged = 0;
        }
    }
    playState.weight = 0;
    playState.misses = 0;
    playState.mushroomActive = 0;
    playState.injectionActive = 0;
    playState.effectStartSecond = 0;
    playState.clockOriginMs = 0;
    playState.elapsedSeconds = 0;
    playState.highScore = 0;
    playState.playerX = 0;
    playState.laneY = Middle;
    ReloadLifeIcons();  // both icons as for no miss
    playState.speed = 3;
}
