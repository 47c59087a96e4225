// The title screen.
#include "screens/title_screen.h"

#include "common/key_state.h"
#include "common/load_picture.h"
#include "platform/platform.h"

int titleCursorY = 260;

LogoLetter logoLetters[LogoLetterCount] = {
    {"素材\\title_Ku.png", 20, 0, 170, 0, -1},
    {"素材\\title_Ri.png", 138, 2, 130, 0, -1},
    {"素材\\title_Mo.png", 256, 4, 100, 0, -1},
    {"素材\\title_Pa.png", 374, 6, 130, 0, -1},
    {"素材\\title_Ta.png", 492, 8, 170, 0, -1},
};

static int titleBackPicture = -1;    // 素材\title_back.png; -1 until loaded or after a failed load
static int titleCursorPicture = -1;  // 素材\cursor.png; likewise
static int titleStartMs = 0;         // GetMilliseconds on entering the screen
static int titleSeconds = 0;         // whole seconds since titleStartMs

// A menu entry: where its text stands and what choosing it returns.
struct TitleMenuEntry {
    const char* text;
    int y;
    int code;
};

// In the order the texts are drawn.
static const TitleMenuEntry titleMenu[] = {
    {"スタート", 260, TitleChoiceStart},
    {"アイテム説明", 300, TitleChoiceItemDescription},
    {"スタッフ", 380, TitleChoiceStaff},
    {"ストーリー", 340, TitleChoiceStory},
};

// Loaded on the first entry, and again on a later entry after a failed load.
static void LoadTitlePictures() {
    LoadPictureIfMissing(&titleBackPicture, "素材\\title_back.png");
    for (LogoLetter& letter : logoLetters) {
        LoadPictureIfMissing(&letter.picture, letter.file);
    }
    LoadPictureIfMissing(&titleCursorPicture, "素材\\cursor.png");
}

// Up and Down presses move the cursor with wrap-around; both in one frame
// cancel out.
static void MoveTitleCursor() {
    if (IsUpPressed()) {
        if (titleCursorY == 300) {
            titleCursorY = 260;
        } else if (titleCursorY == 340) {
            titleCursorY = 300;
        } else if (titleCursorY == 380) {
            titleCursorY = 340;
        } else {
            titleCursorY = 380;
        }
    }
    if (IsDownPressed()) {
        if (titleCursorY == 260) {
            titleCursorY = 300;
        } else if (titleCursorY == 300) {
            titleCursorY = 340;
        } else if (titleCursorY == 340) {
            titleCursorY = 380;
        } else {
            titleCursorY = 260;
        }
    }
}

// Each letter appears at its start second and falls until it rests just
// below its fall limit.
static void DrawLogoLetters() {
    for (LogoLetter& letter : logoLetters) {
        if (titleSeconds < letter.startSecond) {
            letter.y = 0;
            continue;
        }
        if (letter.y <= letter.fallLimit) {
            letter.y += 3;
        }
        DrawImageAt(letter.x, letter.y, letter.picture, 1);
    }
}

static void DrawTitleMenu() {
    SetDefaultFontSize(30);
    SetDefaultFontFace("HGP創英ﾌﾟﾚｾﾞﾝｽEB", -1);
    const unsigned int black = MakeColor(0, 0, 0);
    for (const TitleMenuEntry& entry : titleMenu) {
        DrawTextDefault(250, entry.y, entry.text, black, 0);
    }
    DrawImageAt(145, titleCursorY - 17, titleCursorPicture, 1);
}

// The code of the entry under the cursor, or -1 when the cursor stands on
// no entry (a value no move can produce): Enter then chooses nothing.
static int CodeUnderCursor() {
    for (const TitleMenuEntry& entry : titleMenu) {
        if (entry.y == titleCursorY) {
            return entry.code;
        }
    }
    return -1;
}

int RunTitleScreen() {
    titleStartMs = GetMilliseconds(0);
    for (LogoLetter& letter : logoLetters) {
        letter.y = 0;
    }
    LoadTitlePictures();
    int messages = PumpWindowMessages();
    if (messages != 0) {
        return messages;
    }
    for (;;) {
        int escape = IsKeyHeld(KeyEscape);
        if (escape != 0) {
            return escape;
        }
        ReadKeyboardState(keyState.keys);
        MoveTitleCursor();
        titleSeconds = (GetMilliseconds(0) - titleStartMs) / 1000;

        ClearBackBuffer();
        DrawImageAt(0, 0, titleBackPicture, 1);
        DrawLogoLetters();
        DrawTitleMenu();
        FlipBackBuffer();

        // The chosen frame was shown in full; the press is left unrecorded
        // so that the next screen does not take it for a new one.
        if (IsEnterPressed()) {
            int code = CodeUnderCursor();
            if (code != -1) {
                return code;
            }
        }
        keyState.previousUp = keyState.keys[KeyUp];
        keyState.previousEnter = keyState.keys[KeyEnter];
        keyState.previousDown = keyState.keys[KeyDown];

        messages = PumpWindowMessages();
        if (messages != 0) {
            return messages;
        }
    }
}
