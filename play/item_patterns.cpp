#include "play/item_patterns.h"

#include <cstdint>

#include "common/game_assets.h"
#include "platform/platform.h"

// A short name for the empty entry, to keep the table readable.
constexpr int Empty = None;

const int patternTable[PatternCount][LaneCount][PatternColumns] = {
    // 0
    {{Empty, Empty, Steak, Salad, Empty},
     {Empty, Empty, Empty, Empty, Steak},
     {Steak, Salad, Empty, Empty, Empty}},
    // 1
    {{Empty, Empty, Steak, Empty, Empty},
     {Empty, Steak, Empty, Steak, Empty},
     {Steak, Empty, Empty, Empty, Steak}},
    // 2
    {{Empty, Empty, Steak, Empty, Empty},
     {Empty, Steak, Empty, Steak, Empty},
     {Steak, Empty, Empty, Empty, Salad}},
    // 3
    {{Empty, Steak, Empty, Empty, Salad},
     {Empty, Empty, Empty, Steak, Empty},
     {Steak, Empty, PoisonMushroom, Empty, Injection}},
    // 4
    {{Injection, Empty, Empty, Salad, Salad},
     {Empty, Salad, Empty, Empty, Salad},
     {PoisonMushroom, Salad, Empty, Salad, Empty}},
    // 5
    {{Injection, Steak, Steak, Steak, Steak},
     {Empty, Salad, Empty, Empty, Empty},
     {PoisonMushroom, Salad, Empty, Empty, Empty}},
    // 6
    {{Empty, Empty, Empty, Empty, Empty},
     {Salad, Salad, Empty, Empty, Empty},
     {Injection, Steak, Steak, Steak, Steak}},
    // 7
    {{PoisonMushroom, Injection, Empty, Injection, Salad},
     {PoisonMushroom, Empty, Injection, Injection, Salad},
     {PoisonMushroom, Injection, Injection, Empty, Salad}},
    // 8
    {{Empty, Empty, Empty, Empty, Steak},
     {Salad, Salad, Salad, Salad, Empty},
     {Injection, Empty, Salad, Salad, PoisonMushroom}},
};

// The picture of an item kind, from the pictures loaded at start-up.
static int PictureOfKind(int kind) {
    switch (kind) {
        case Steak:
            return gameAssets.steakPicture;
        case PoisonMushroom:
            return gameAssets.poisonMushroomPicture;
        case Salad:
            return gameAssets.saladPicture;
        case Injection:
            return gameAssets.injectionPicture;
        default:
            return 0;
    }
}

int PatternNumberAt(long long calendarSeconds, int n) {
    // The C library's rand of this platform is another generator: the
    // game's own formula is written out here and rand is never called.
    std::uint32_t state = static_cast<std::uint32_t>(calendarSeconds);  // modulo 2^32
    state = state * 214013u + 2531011u;
    int value = static_cast<int>((state >> 16) & 0x7FFFu);
    return value % n;
}

int GeneratePattern(int n) {
    // Seeded afresh before every draw: two draws in one second agree.
    int r = PatternNumberAt(GetCalendarSeconds(), n);
    for (int lane = 0; lane < LaneCount; ++lane) {
        for (int column = 0; column < PatternColumns; ++column) {
            int kind = patternTable[r][lane][column];
            PatternEntry& entry = patternBuffer.entries[lane][column];
            entry.kind = kind;
            entry.picture = PictureOfKind(kind);
            if (kind != None && entry.picture == -1) {
                return 0;  // the later entries keep the previous pattern
            }
        }
    }
    return 1;
}

void LoadPattern() {
    int n = playState.weight < 10 ? 3 : 9;
    GeneratePattern(n);
    int firstSlot;
    if (playState.nextSlot == 0) {
        firstSlot = 0;
    } else if (playState.nextSlot == 5) {
        firstSlot = 5;
    } else {
        return;
    }
    for (int lane = 0; lane < LaneCount; ++lane) {
        for (int column = 0; column < PatternColumns; ++column) {
            const PatternEntry& entry = patternBuffer.entries[lane][column];
            ItemCell& cell = itemGrid.cells[lane][firstSlot + column];
            cell.picture = entry.picture;
            cell.kind = entry.kind;
        }
    }
}
