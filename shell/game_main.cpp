// Start-up, the scene dispatcher and the way out.
#include "shell/game_main.h"

#include "common/game_assets.h"
#include "common/scenes.h"
#include "platform/platform.h"
#include "play/play_state.h"
#include "shell/dispatcher.h"

// Loads what cannot fail start-up: the seven sounds and the four item
// pictures. A failed load leaves -1 and the game runs without it.
static void LoadSharedAssets() {
    gameAssets.mainMusic = LoadSoundFile("音楽\\main_back.mp3", 3, -1);
    gameAssets.titleMusic = LoadSoundFile("音楽\\title_back.mp3", 3, -1);
    gameAssets.gameOverMusic = LoadSoundFile("音楽\\gameover_back.mp3", 3, -1);
    gameAssets.gameOverHiScoreMusic = LoadSoundFile("音楽\\gameover_hiscore_back.mp3", 3, -1);
    gameAssets.getSteakSound = LoadSoundFile("音楽\\get_stake.mp3", 3, -1);
    gameAssets.lostSteakSound = LoadSoundFile("音楽\\lost_stake.mp3", 3, -1);
    gameAssets.getSaladSound = LoadSoundFile("音楽\\get_sarada.mp3", 3, -1);
    gameAssets.steakPicture = LoadImageFile("素材\\steak.png", 0);
    gameAssets.poisonMushroomPicture = LoadImageFile("素材\\dokukinoko.png", 0);
    gameAssets.saladPicture = LoadImageFile("素材\\sald.png", 0);
    gameAssets.injectionPicture = LoadImageFile("素材\\chuusya.png", 0);
}

int GameMain() {
    ChangeWindowMode(1);
    if (InitPlatform() == -1) {
        return -1;
    }
    SetDrawTargetToBackBuffer(DrawTargetBackBuffer);

    gameAssets.backgroundPicture = LoadImageFile("素材\\back.png", 0);
    if (gameAssets.backgroundPicture == -1) {
        ReportStartupFailure("cannot start: 素材\\back.png (the play background) is missing or broken");
        return -1;
    }
    if (ReloadLifeIcons() == 0) {
        ReportStartupFailure("cannot start: 素材\\ki.png (the life icon) is missing or broken");
        return -1;
    }
    playState.clockOriginMs = GetMilliseconds(0);
    currentScene = Title;
    LoadSharedAssets();
    titleMusicStarted = 0;

    if (PumpWindowMessages() == 0) {
        while (DispatcherPass() == 0) {
        }
    }

    // Music still playing is left to play during the wait.
    WaitForAnyInput();
    EndPlatform();
    return 0;
}
