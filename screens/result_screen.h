// The result screen: the weight, the best weight, and the question whether
// to play again, answered with the cursor and Enter.
#ifndef NIKU_SCREENS_RESULT_SCREEN_H
#define NIKU_SCREENS_RESULT_SCREEN_H

// Codes RunResultScreen returns for the answers.
constexpr int ResultAnswerYes = 0;  // "はい": a new game
constexpr int ResultAnswerNo = 9;   // "いいえ": the title

// Runs the result screen of the game in playState (after ReadHighScore and
// the store of a record; the screen itself leaves the file alone) until an
// answer is confirmed with Enter. Returns the answer's code, 1 when Escape
// was held at the start of a frame, or the non-zero result of
// PumpWindowMessages when the window closes. The frame of the Enter press is
// left unpresented.
int RunResultScreen();

#endif
