// The item patterns: nine fixed arrangements of five columns, one of which is
// drawn whenever a half of the grid (slots 0-4 or 5-9) is about to refill.
#ifndef NIKU_PLAY_ITEM_PATTERNS_H
#define NIKU_PLAY_ITEM_PATTERNS_H

#include "play/play_state.h"

constexpr int PatternCount = 9;

// The nine patterns: an ItemKind for every lane (by index, see laneYs) and
// column. Patterns 0-2 hold steaks and salads only.
extern const int patternTable[PatternCount][LaneCount][PatternColumns];

// The pattern number one draw among n patterns gives when the generator is
// seeded with the calendar second: the library's linear congruential
// generator, state x 214013 + 2531011 (mod 2^32), value bits 16-30, mod n.
int PatternNumberAt(long long calendarSeconds, int n);

// Seeds with the calendar second, draws a pattern among the first n (3 or 9)
// and writes it into patternBuffer, Top, Middle, Bottom, columns 0 to 4.
// Stops right after an entry whose picture is -1 and returns 0; else 1.
int GeneratePattern(int n);

// Generates a pattern (among 3 below 10 kg, among all 9 from 10 kg) and, when
// nextSlot is 0 or 5, copies it into slots 0-4 or 5-9 (kind and picture only).
void LoadPattern();

#endif
