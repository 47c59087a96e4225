// The item field's engine: spawning, scrolling, judging and drawing the items
// once a frame, and what catching each kind does.
#ifndef NIKU_PLAY_ITEMS_H
#define NIKU_PLAY_ITEMS_H

// x at or below which an item is judged against the player's lane.
constexpr int JudgeX = 100;
// x at or below which an item has left the field.
constexpr int LeaveX = -100;
// Whole seconds an item effect lasts.
constexpr int EffectSeconds = 30;

// The spawn countdown set at a spawn for the given speed: 50 below 5, 40 for
// 5-7, 30 for 8-9, 20 for 10-11, 10 from 12 (one spawn every interval + 1 frames).
int SpawnInterval(int speed);

// One frame of the field, in order: update elapsedSeconds, spawn when the
// countdown has run out (loading a pattern for slot 0 or 5), move, judge at
// x <= 100 and remove at x <= -100, end a 30-second effect, draw the items,
// wrap nextSlot.
void UpdateItems();

// What catching an item of the kind does: weight and the steak sound, an
// effect, or a miss with the salad sound. Other codes do nothing.
void ApplyItem(int kind);

#endif
