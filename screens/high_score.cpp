// The high-score file.
#include "screens/high_score.h"

#include <climits>
#include <cstdio>

#include "platform/platform.h"
#include "play/play_state.h"

const char* const highScoreFile = "hiscore.txt";

// What a file without a number reads as.
static const int NoNumberScore = 999;

static int IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static int IsDigit(int c) {
    return c >= '0' && c <= '9';
}

// Reads a number as scanf's "%d" finds it: blanks skipped, an optional
// sign, the digits; whatever follows is left. A number beyond the 32-bit
// range becomes the nearest limit. Returns 1 with *value set, 0 when there
// is no number, -1 when the file could not be read.
static int ParseHighScore(FILE* file, int* value) {
    int c = std::fgetc(file);
    while (c != EOF && IsBlank(c)) {
        c = std::fgetc(file);
    }
    int negative = 0;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::fgetc(file);
    }
    if (c == EOF || !IsDigit(c)) {
        return std::ferror(file) ? -1 : 0;
    }
    // Beyond 2^31 the magnitude stops growing: it is clamped below anyway.
    long long magnitude = 0;
    while (c != EOF && IsDigit(c)) {
        if (magnitude <= 2147483648LL) {
            magnitude = magnitude * 10 + (c - '0');
        }
        c = std::fgetc(file);
    }
    long long number = negative ? -magnitude : magnitude;
    if (number > INT_MAX) {
        number = INT_MAX;
    } else if (number < INT_MIN) {
        number = INT_MIN;
    }
    *value = static_cast<int>(number);
    return 1;
}

// The stored best weight: 0 when the file cannot be opened or read, 999
// when it holds no number.
static int ReadStoredScore() {
    FILE* file = std::fopen(highScoreFile, "r");
    if (file == nullptr) {
        return 0;
    }
    int stored = NoNumberScore;
    int number = 0;
    int found = ParseHighScore(file, &number);
    if (found == 1) {
        stored = number;
    } else if (found == -1) {
        stored = 0;
    }
    std::fclose(file);
    return stored;
}

int StoreHighScore(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return ReplaceFileContents(highScoreFile, text) == 0 ? 0 : -1;
}

int ReadHighScore() {
    if (PathFileExistsA(highScoreFile) == 0) {
        StoreHighScore(0);
    }
    const int stored = ReadStoredScore();
    playState.highScore = stored;
    // An equal weight is no record.
    if (playState.weight > stored) {
        playState.newRecord = 1;
        playState.highScore = playState.weight;
        return 1;
    }
    playState.newRecord = 0;
    return 0;
}
