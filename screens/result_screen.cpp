// The result screen.
#include "screens/result_screen.h"

#include "common/key_state.h"
#include "platform/platform.h"
#include "play/play_state.h"

// The y of the answers; the cursor stands 17 pixels above.
static const int AnswerYesY = 350;
static const int AnswerNoY = 420;

static int resultResourcesMade = 0;  // 1 once the pictures and fonts below were made
static int recordPicture = -1;       // 素材\HiScore_back.png: the screen after a new record
static int noRecordPicture = -1;     // 素材\NoHiScore_back.png: the screen otherwise
static int resultCursorPicture = -1; // 素材\cursor.png: the answer cursor
static int bestWeightFont = -1;      // メイリオ 50, anti-aliased: the best weight
static int weightFont = -1;          // メイリオ 40, anti-aliased: the weight of the game

// Made on the first entry and kept, failed or not.
static void MakeResultResources() {
    if (resultResourcesMade != 0) {
        return;
    }
    recordPicture = LoadImageFile("素材\\HiScore_back.png", 0);
    noRecordPicture = LoadImageFile("素材\\NoHiScore_back.png", 0);
    resultCursorPicture = LoadImageFile("素材\\cursor.png", 0);
    bestWeightFont = CreateFontToHandle("メイリオ", 50, -1, FontTypeAntialiased, -1, -1, 0, -1);
    weightFont = CreateFontToHandle("メイリオ", 40, -1, FontTypeAntialiased, -1, -1, 0, -1);
    resultResourcesMade = 1;
}

// Up and Down presses each switch the answer; both in one frame cancel out.
static int MoveAnswerCursor(int answerY) {
    if (IsUpPressed()) {
        answerY = answerY == AnswerNoY ? AnswerYesY : AnswerNoY;
    }
    if (IsDownPressed()) {
        answerY = answerY == AnswerYesY ? AnswerNoY : AnswerYesY;
    }
    return answerY;
}

int RunResultScreen() {
    MakeResultResources();
    const unsigned int black = MakeColor(0, 0, 0);
    const unsigned int red = MakeColor(255, 0, 0);
    int answerY = AnswerYesY;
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
        ClearBackBuffer();
        if (playState.newRecord == 1) {
            DrawImageAt(0, 0, recordPicture, 1);
        } else {
            DrawImageAt(0, 0, noRecordPicture, 1);
            DrawFormattedTextToHandle(210, 120, black, weightFont, "%4d", playState.weight);
        }
        answerY = MoveAnswerCursor(answerY);
        SetDefaultFontSize(30);
        SetDefaultFontFace("HGP創英ﾌﾟﾚｾﾞﾝｽEB", -1);
        DrawTextDefault(300, 300, "もう一度プレイしますか", black, 0);
        SetDefaultFontSize(20);
        DrawFormattedTextToHandle(210, 30, red, bestWeightFont, "%4d", playState.highScore);
        DrawTextDefault(420, AnswerYesY, "はい", black, 0);
        DrawTextDefault(415, AnswerNoY, "いいえ", black, 0);
        DrawImageAt(295, answerY - 17, resultCursorPicture, 1);

        // The answer under the cursor as this frame left it. The frame is
        // presented by the dispatcher, and the press is left unrecorded so
        // that the next screen does not take it for a new one.
        if (IsEnterPressed()) {
            return answerY == AnswerYesY ? ResultAnswerYes : ResultAnswerNo;
        }
        FlipBackBuffer();
        keyState.previousEnter = keyState.keys[KeyEnter];
        keyState.previousUp = keyState.keys[KeyUp];
        keyState.previousDown = keyState.keys[KeyDown];
        messages = PumpWindowMessages();
        if (messages != 0) {
            return messages;
        }
    }
}
