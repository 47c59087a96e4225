// The data of one game: the player's state, the items on the field and the
// pattern drawn last. Each exists once for the whole run; nothing is
// allocated per game.
#ifndef NIKU_PLAY_PLAY_STATE_H
#define NIKU_PLAY_PLAY_STATE_H

// What an item is. The codes are not consecutive.
enum ItemKind : int {
    None = 0,
    Steak = 1,
    PoisonMushroom = 3,
    Salad = 5,
    Injection = 9,
};

// A lane, by the y of its items' and the player's top edge.
enum Lane : int {
    Top = 70,
    Middle = 210,
    Bottom = 350,
};

constexpr int LaneCount = 3;
constexpr int SlotCount = 10;     // slots 0-4 and 5-9 are the two halves
constexpr int PatternColumns = 5;
// The lanes in their order on the field, indexed 0 to 2.
constexpr int laneYs[LaneCount] = {Top, Middle, Bottom};
// The x of an item that is not on the field; new items enter from here.
constexpr int ItemStartX = 600;

struct ItemCell {
    int active;   // 1 while the item is on the field: it moves, is judged and drawn
    int x;        // left edge of its picture; 600 whenever the cell is not active
    int judged;   // 1 once it reached the player's column in another lane: no catch any more
    int kind;     // ItemKind
    int picture;  // picture handle of its kind; 0 for None
};

// Three lanes (by index 0-2, see laneYs) of ten slots. A slot is one column
// of three cells that enter the field together.
struct ItemGrid {
    ItemCell cells[LaneCount][SlotCount];
};

struct PatternEntry {
    int picture;  // picture handle of the kind; 0 for None
    int kind;     // ItemKind
};

// The five columns of the pattern generated last, by lane index and column.
struct PatternBuffer {
    PatternEntry entries[LaneCount][PatternColumns];
};

struct PlayState {
    int weight;             // kilograms gained in this game: the score
    int misses;             // misses in this game; the game ends at 3
    int speed;              // scroll speed in pixels per frame
    int playerX;            // x of the player's picture (always 0)
    int laneY;              // the player's lane as its y: 70, 210 or 350
    int mushroomActive;     // 1 while the poison mushroom keeps salads harmless
    int injectionActive;    // 1 while the injection makes steaks count twice
    int effectStartSecond;  // elapsedSeconds at the pickup of the effect now lasting
    int clockOriginMs;      // GetMilliseconds value from which elapsedSeconds counts
    int elapsedSeconds;     // whole seconds since clockOriginMs
    int spawnCountdown;     // frames left before the next spawn; carried across games
    int nextSlot;           // slot of the next spawn, 0-9; carried across games
    int highScore;          // the best weight, from the result screen's read until the reset
    int newRecord;          // 1 when the game just ended beat the stored best
    int lifeIcon1;          // picture drawn as the first life icon
    int lifeIcon2;          // picture drawn as the second life icon
};

extern PlayState playState;
extern ItemGrid itemGrid;
extern PatternBuffer patternBuffer;

// Prepares the state for a new game. Keeps the spawn bookkeeping, the kinds
// and pictures of the cells, the pattern buffer and newRecord.
void ResetPlay();

// Chooses the two life icons from the miss count, loading 素材\ki.png and
// 素材\miss_ki.png the first time each is needed (and again after a failed
// load). Returns 1 when both icons hold a picture, 0 when one failed.
int ReloadLifeIcons();

#endif
