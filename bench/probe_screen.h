// What the probes make of the strip they read (probe::CharacterStrip): the
// screen shown (a game with the character in a lane, the empty field of
// READY/GO, anything else); and the first game started, as a player starts it.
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

// Presses a key and releases it HoldMs later.
void Tap(GameWindow& window, unsigned long keysym);

// Lets the window present frames for a while; returns how many it presented.
int Watch(GameWindow& window, double milliseconds);

// From the title, starts a game; returns the strip of the empty field (READY,
// before the character is drawn). Throws std::runtime_error when none starts.
std::vector<std::uint32_t> StartFirstGame(GameWindow& window);

}  // namespace probe

#endif
