// The best weight, kept between runs in "hiscore.txt" in the working folder:
// one signed decimal number as printf's "%d" writes it, no line end.
#ifndef NIKU_SCREENS_HIGH_SCORE_H
#define NIKU_SCREENS_HIGH_SCORE_H

// The file, relative to the working folder.
extern const char* const highScoreFile;  // hiscore.txt

// Reads the stored best weight into highScore of playState (creating the
// file holding 0 when it is missing) and compares the weight of the game
// just ended with it. Returns 1 and sets newRecord and highScore to the
// weight when the weight is greater (a new record), else 0.
// A file that cannot be opened or read counts as 0, one without a number
// as 999; a number beyond the 32-bit range counts as the nearest limit.
int ReadHighScore();

// Replaces the stored number with `value`, written whole to a new file that
// takes the old one's place in one step: a failure, a full disk or a crash
// leaves the old number or the new one, never a part. A link stays a link
// and the file it names gets the number; the file keeps its mode and owner;
// one the user may not write is left alone. A failure says why in one line
// on standard error. Returns 0 when stored, -1 when the old file was left
// alone.
int StoreHighScore(int value);

#endif
