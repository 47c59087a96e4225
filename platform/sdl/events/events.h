// The event pump and the activity gate: the one place that takes SDL's
// events and hands each to the part it concerns (the window's geometry and
// full screen, the keys, the pads, the mute), follows the window's activity,
// title and closing, and makes the game's calls wait while the window is
// inactive. The parts below never call back up into it.
#ifndef NIKU_PLATFORM_SDL_EVENTS_EVENTS_H
#define NIKU_PLATFORM_SDL_EVENTS_EVENTS_H

namespace sdl {

// Starts following the window (once it is open): active, not closing, no
// keys remembered, the game's title shown; EndEvents stops.
void StartEvents();
void EndEvents();
// Waits, within half a second, until the window has the keyboard focus, and
// learns the keys held by then, before the game's first key read.
void WaitForFocusAtStart();

// Takes every pending event (one SDL_PollEvent loop) and handles it: once a
// frame, right after the frame's wait (FlipBackBuffer), so that the next
// frame's key reads see the newest input; and at start-up, in the waits and
// for the test hooks.
void DrainEvents();
// The gate of the game's calls: returns at once while the window is active
// or closing, as the events last taken left it; else sleeps until events
// come, handling them, until it is active again or closing.
void WaitWhileInactive();
// Waits until every key and button is up and then one goes down (a press
// seen as an event counts too); returns at once when the window is closing.
// The window's title says meanwhile that any key ends the game.
void WaitForAnyPress();

// True once the window was closed (sticky).
bool WindowClosing();
// True while the window counts as active (not in the background, not minimised).
bool WindowActive();

}  // namespace sdl

#endif
