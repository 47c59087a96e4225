// What the probes make of the strip they read (probe::CharacterStrip): which
// screen the window shows (a game with the character in one of the three
// lanes, the empty field of READY/GO, or anything else); and the first game
// started from the title, as a player at a keyboard starts it.
#ifndef NIKU_BENCH_PROBE_SCREEN_H
#define NIKU_BENCH_PROBE_SCREEN_H

#include "bench/probe_window.h"

#include <cstdint>
#include <vector>

namespace probe {

// How long a key is held.
constexpr double HoldMs = 50;

// What the strip shows.
enum Screen : int {
    PlayTop = 0,     // a game, the character in that lane
    PlayMiddle = 1,
    PlayBottom = 2,
    EmptyField = 3,  // the field without the character (READY/GO)
    OtherScreen = 4  // title, result, or anything else
};

// What the strip `pixels` shows, against the strip of the empty field.
Screen Classify(const std::vector<std::uint32_t>& pixels, const std::vector<std::uint32_t>& field);

// The share of the pixels (in per cent, rounded down) that differ between two strips.
int SharePercentDiffering(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);

// Presses a key and releases it HoldMs later.
void Tap(GameWindow& window, unsigned long keysym);

// Lets the window present frames for a while.
void Watch(GameWindow& window, double milliseconds);

// From the title, starts a game and learns what the empty field looks like in
// the strip (during READY, when the character is not drawn yet); returns
// that strip. Throws std::runtime_error when no game starts.
std::vector<std::uint32_t> StartFirstGame(GameWindow& window);

}  // namespace probe

#endif
