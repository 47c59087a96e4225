// The event pump and the activity gate: the one place that takes SDL's
// events and hands each to the part it concerns (the window's geometry and
// full screen, the keys, the pads, the mute), follows the window's activity
// and closing, and makes the game's calls wait while the window is inactive.
// The parts below never call back up into it.
//
// State: events.cpp, the window's activity, closing, title and the presses
// counted for WaitForAnyPress.
#ifndef NIKU_PLATFORM_SDL_EVENTS_EVENTS_H
#define NIKU_PLATFORM_SDL_EVENTS_EVENTS_H

#include <string>

namespace sdl {

// Starts following the window: active, not closing, no keys remembered, the
// game's title shown. Called once the window is open.
void StartEvents();
// Stops following it (the gate lets every call through).
void EndEvents();
// Waits, within half a second, until the window has the keyboard focus, and
// learns the keys held by then, before the game's first key read.
void WaitForFocusAtStart();

// Asks the display for new events and handles every pending one: the
// frame's one pump (FlipBackBuffer, right after the frame's wait, so that
// the next frame's key reads see the newest input), and at start-up, in the
// final wait and for the test hooks. The gate below only takes what is
// already queued.
void DrainEvents();
// The gate of the game's calls, made several times a frame (the drawing
// calls dozens of times): handles the events already queued, asking the
// display for new ones only when no frame has done so for a while (the game
// is not presenting frames); then, while the window is inactive, keeps
// handling events, sleeping between them, and returns when it is active
// again or closing.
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
