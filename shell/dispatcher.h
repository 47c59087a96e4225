// The scene dispatcher's pass.
#ifndef NIKU_SHELL_DISPATCHER_H
#define NIKU_SHELL_DISPATCHER_H

// Tests Escape, keeps the previous keys, reads the keys, runs the step of
// currentScene, updates the elapsed seconds, presents and clears, and tests
// for the end. Returns 0 to go on, 1 when the program should end.
int DispatcherPass();

#endif
