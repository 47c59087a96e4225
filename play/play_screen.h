// The play screen: the READY/GO intro and the frames of one game.
#ifndef NIKU_PLAY_PLAY_SCREEN_H
#define NIKU_PLAY_PLAY_SCREEN_H

// RunPlaySession's code when the third miss has ended the game.
constexpr int PlayGameOver = 9;

// The intro: "～　R E A D Y　～" falling from y 0 to 198 in steps of 3 (67
// presented frames), a 1000 ms hold, one frame of "G O ！", another 1000 ms.
// Reads no keys and handles no window messages.
void RunReadyGo();

// Plays one game from the intro until the third miss (9), Escape held at the
// start of a frame (1) or a non-zero message-processing result. The frame of
// the third miss is drawn but left unpresented. Never returns 0.
int RunPlaySession();

// The player's lane after this frame's presses: Up first (210 to 70, 350 to
// 210), then Down on what Up left (70 to 210, 210 to 350).
int LaneAfterPresses(int laneY, int upPressed, int downPressed);

// Raises speed by 1 and the threshold by 10 when weight is above the
// threshold; at most one step per call.
void TakeSpeedStep(int* threshold);

#endif
