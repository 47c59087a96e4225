// The game's entry routine.
#ifndef NIKU_SHELL_GAME_MAIN_H
#define NIKU_SHELL_GAME_MAIN_H

// Starts the platform, loads the shared pictures and sounds, runs the scenes
// until Escape or the window closes, then waits for a key and shuts down.
// Returns the exit code: 0 after a normal end, -1 when start-up failed.
int GameMain();

#endif
