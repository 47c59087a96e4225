// The best weight, kept between runs in "hiscore.txt" in the working folder:
// one signed decimal number as printf's "%d" writes it, no line end.
#ifndef NIKU_SCREENS_HIGH_SCORE_H
#define NIKU_SCREENS_HIGH_SCORE_H

// The file and the temporary file a new number is written to first.
extern const char* const highScoreFile;      // hiscore.txt
extern const char* const highScoreTempFile;  // hiscore.txt.tmp

// Reads the stored best weight into highScore of playState (creating the
// file holding 0 when it is missing) and compares the weight of the game
// just ended with it. Returns 1 and sets newRecord and highScore to the
// weight when the weight is greater (a new record), else 0.
// A file that cannot be opened or read counts as 0, one without a number
// as 999; a number beyond the 32-bit range counts as the nearest limit.
int ReadHighScore();

// Replaces the stored number with `value`. The number goes to the temporary
// file first and is renamed over the old file only once it is written in
// full, so a failed write, a full disk or a crash leaves the old file as it
// was. Returns 0 when stored, -1 when the old file was left alone.
int StoreHighScore(int value);

#endif
