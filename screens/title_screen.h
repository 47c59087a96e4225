// The title screen: the title picture, the five logo letters dropping in one
// after another, and the four-entry menu with its cursor.
#ifndef NIKU_SCREENS_TITLE_SCREEN_H
#define NIKU_SCREENS_TITLE_SCREEN_H

// Codes RunTitleScreen returns for the menu entries.
constexpr int TitleChoiceStart = 0;            // "スタート"
constexpr int TitleChoiceItemDescription = 5;  // "アイテム説明"
constexpr int TitleChoiceStory = 7;            // "ストーリー"
constexpr int TitleChoiceStaff = 9;            // "スタッフ"

constexpr int LogoLetterCount = 5;

// One letter of the logo. It waits above the screen until its start second,
// then falls 3 pixels a frame until it has passed its fall limit.
struct LogoLetter {
    const char* file;  // its picture under 素材
    int x;             // fixed left edge
    int startSecond;   // whole seconds after entering the title before it appears
    int fallLimit;     // it falls while its y is at most this
    int y;             // current top edge; 0 while it is not drawn
    int picture;       // picture handle; -1 until loaded, or after a failed load
};

// The y of the selected menu entry (260, 300, 340 or 380). 260 at program
// start and never reset: the selection survives leaving the title.
extern int titleCursorY;
// The five logo letters, left to right.
extern LogoLetter logoLetters[LogoLetterCount];

// Runs the title screen until the player chooses an entry. Returns the
// entry's code (0, 5, 7 or 9), 1 when Escape was held at the start of a
// frame, or the non-zero result of PumpWindowMessages when the window closes.
int RunTitleScreen();

#endif
