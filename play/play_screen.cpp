#include "play/play_screen.h"

#include "common/game_assets.h"
#include "common/key_state.h"
#include "platform/platform.h"
#include "play/items.h"
#include "play/play_state.h"

// What the play screen makes on its first call and keeps for the whole run.
struct PlayScreenResources {
    int made;              // 1 once the call below has made them
    int statusFont;        // メイリオ 20, anti-aliased: the status line
    int normalPicture;     // 素材\main.png: no effect lasts
    int mushroomPicture;   // 素材\main_kinoko.png: the mushroom effect lasts
    int injectionPicture;  // 素材\main_chuusya.png: the injection effect lasts
};

static PlayScreenResources resources = {0, -1, -1, -1, -1};

static void MakeResources() {
    if (resources.made == 1) {
        return;
    }
    resources.statusFont = CreateFontToHandle("メイリオ", 20, -1, FontTypeAntialiased, -1, -1, 0, -1);
    resources.normalPicture = LoadImageFile("素材\\main.png", 0);
    resources.mushroomPicture = LoadImageFile("素材\\main_kinoko.png", 0);
    resources.injectionPicture = LoadImageFile("素材\\main_chuusya.png", 0);
    resources.made = 1;
}

// The background and the two life icons, as every frame of the screen begins.
static void DrawField() {
    DrawImageAt(0, 0, gameAssets.backgroundPicture, 0);
    DrawImageAt(400, 0, playState.lifeIcon1, 1);
    DrawImageAt(500, 0, playState.lifeIcon2, 1);
}

void RunReadyGo() {
    for (int y = 0; y < 200; y += 3) {
        ClearBackBuffer();
        DrawField();
        SetDefaultFontSize(50);
        DrawFormattedTextDefault(120, y, MakeColor(255, 0, 0), "～　R E A D Y　～");
        FlipBackBuffer();
    }
    SleepMilliseconds(1000);  // the last READY frame stays on screen
    ClearBackBuffer();
    DrawField();
    DrawFormattedTextDefault(300, 201, MakeColor(0, 0, 255), "G O ！");
    FlipBackBuffer();
    SleepMilliseconds(1000);
}

int LaneAfterPresses(int laneY, int upPressed, int downPressed) {
    if (upPressed) {
        if (laneY == Middle) {
            laneY = Top;
        } else if (laneY == Bottom) {
            laneY = Middle;
        }
    }
    if (downPressed) {
        if (laneY == Top) {
            laneY = Middle;
        } else if (laneY == Middle) {
            laneY = Bottom;
        }
    }
    return laneY;
}

void TakeSpeedStep(int* threshold) {
    if (playState.weight > *threshold) {
        playState.speed += 1;
        *threshold += 10;
    }
}

// The character's picture for the effect that lasts now.
static int PlayerPicture() {
    if (playState.injectionActive == 1) {
        return resources.injectionPicture;
    }
    if (playState.mushroomActive == 1) {
        return resources.mushroomPicture;
    }
    return resources.normalPicture;
}

int RunPlaySession() {
    MakeResources();
    RunReadyGo();
    int message = PumpWindowMessages();
    if (message != 0) {
        return message;
    }
    int threshold = 10;  // the weight above which the next speed step comes
    for (;;) {
        int escape = IsKeyHeld(KeyEscape);
        if (escape != 0) {
            return escape;
        }
        ReadKeyboardState(keyState.keys);
        ClearBackBuffer();
        DrawField();
        DrawFormattedTextToHandle(10, 10, MakeColor(255, 0, 0), resources.statusFont, "体重：＋%dｷﾛ",
                                  playState.weight);
        DrawFormattedTextToHandle(200, 10, MakeColor(0, 0, 255), resources.statusFont,
                                  "スピード：＋%d", playState.speed);
        UpdateItems();  // judges against the lane before this frame's presses
        TakeSpeedStep(&threshold);
        int picture = PlayerPicture();
        playState.laneY = LaneAfterPresses(playState.laneY, IsUpPressed(), IsDownPressed());
        DrawImageStretched(playState.playerX, playState.laneY, playState.playerX + 150,
                           playState.laneY + 150, picture, 1);
        if (playState.misses >= 3) {
            return PlayGameOver;  // the dispatcher presents this frame
        }
        keyState.previousUp = keyState.keys[KeyUp];
        keyState.previousDown = keyState.keys[KeyDown];
        FlipBackBuffer();
        message = PumpWindowMessages();
        if (message != 0) {
            return message;
        }
    }
}
