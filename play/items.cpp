#include "play/items.h"

#include "common/game_assets.h"
#include "platform/platform.h"
#include "play/item_patterns.h"
#include "play/play_state.h"

int SpawnInterval(int speed) {
    if (speed < 5) {
        return 50;
    }
    if (speed <= 7) {
        return 40;
    }
    if (speed <= 9) {
        return 30;
    }
    if (speed <= 11) {
        return 20;
    }
    return 10;
}

// Takes the cell off the field; an inactive cell always has x 600 and is not judged.
static void ClearCell(ItemCell& cell) {
    cell.active = 0;
    cell.x = ItemStartX;
    cell.judged = 0;
}

static void PlayOnce(int sound) {
    PlaySoundHandle(sound, PlayModeOnce, 1);
}

// Lets slot nextSlot enter the field, loading a new pattern first when the
// slot due is the first of a half.
static void Spawn() {
    for (int slot = playState.nextSlot; slot < SlotCount; ++slot) {
        if (itemGrid.cells[0][slot].active == 0) {
            if (slot == 0 || slot == 5) {
                LoadPattern();
            }
            break;
        }
    }
    for (int lane = 0; lane < LaneCount; ++lane) {
        itemGrid.cells[lane][playState.nextSlot].active = 1;  // None cells travel too, unseen
    }
    playState.spawnCountdown = SpawnInterval(playState.speed);
    playState.nextSlot += 1;
}

// Decides an item that has reached the player's column.
static void Judge(ItemCell& cell, int laneY) {
    if (cell.x <= LeaveX) {
        ClearCell(cell);
        return;
    }
    if (cell.x > JudgeX || cell.judged != 0) {
        return;
    }
    if (playState.laneY == laneY) {
        if (cell.kind != None) {
            ApplyItem(cell.kind);
            ClearCell(cell);  // caught: it vanishes at once
        }
        return;  // an empty cell stays undecided while the player is in its lane
    }
    if (cell.kind == Steak) {
        playState.misses += 1;
        PlayOnce(gameAssets.lostSteakSound);
        ReloadLifeIcons();
    }
    cell.judged = 1;
}

// Ends an effect once the whole-second count has advanced by 30 since its pickup.
static void ExpireEffects() {
    if (playState.mushroomActive == 1 &&
        playState.elapsedSeconds - playState.effectStartSecond >= EffectSeconds) {
        playState.mushroomActive = 0;
        playState.effectStartSecond = 0;
    }
    if (playState.injectionActive == 1 &&
        playState.elapsedSeconds - playState.effectStartSecond >= EffectSeconds) {
        playState.injectionActive = 0;
        playState.effectStartSecond = 0;
    }
}

void UpdateItems() {
    playState.elapsedSeconds = (GetMilliseconds(0) - playState.clockOriginMs) / 1000;

    if (playState.spawnCountdown < 0) {
        Spawn();
    }
    playState.spawnCountdown -= 1;

    for (auto& lane : itemGrid.cells) {
        for (auto& cell : lane) {
            if (cell.active == 1) {
                cell.x -= playState.speed;
            }
        }
    }

    for (int slot = 0; slot < SlotCount; ++slot) {
        for (int lane = 0; lane < LaneCount; ++lane) {
            ItemCell& cell = itemGrid.cells[lane][slot];
            if (cell.active == 1) {
                Judge(cell, laneYs[lane]);
            }
        }
    }

    ExpireEffects();

    for (int slot = 0; slot < SlotCount; ++slot) {
        for (int lane = 0; lane < LaneCount; ++lane) {
            const ItemCell& cell = itemGrid.cells[lane][slot];
            if (cell.active == 1 && cell.kind != None) {
                DrawImageStretched(cell.x, laneYs[lane], cell.x + 75, laneYs[lane] + 75,
                                   cell.picture, 1);
            }
        }
    }

    if (playState.nextSlot == SlotCount) {
        playState.nextSlot = 0;
    }
}

void ApplyItem(int kind) {
    switch (kind) {
        case Steak:
            playState.weight += 1;
            PlayOnce(gameAssets.getSteakSound);
            if (playState.injectionActive == 1) {
                playState.weight += 1;  // one sound for the two kilograms
            }
            break;
        case PoisonMushroom:
            playState.injectionActive = 0;
            playState.mushroomActive = 1;
            playState.effectStartSecond = playState.elapsedSeconds;
            break;
        case Salad:
            if (playState.mushroomActive != 0) {
                break;  // harmless and silent while the mushroom lasts
            }
            playState.misses += 1;
            PlayOnce(gameAssets.getSaladSound);
            ReloadLifeIcons();
            break;
        case Injection:
            playState.mushroomActive = 0;
            playState.injectionActive = 1;
            playState.effectStartSecond = playState.elapsedSeconds;
            break;
        default:
            break;
    }
}
