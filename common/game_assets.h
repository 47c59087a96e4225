// The pictures and sounds that several screens share, loaded once at
// start-up and kept for the whole run. A failed load holds -1.
#ifndef NIKU_COMMON_GAME_ASSETS_H
#define NIKU_COMMON_GAME_ASSETS_H

struct GameAssets {
    int backgroundPicture;      // 素材\back.png: the play field
    int mainMusic;              // 音楽\main_back.mp3: looped during a game
    int titleMusic;             // 音楽\title_back.mp3: title and information screens
    int gameOverMusic;          // 音楽\gameover_back.mp3: result without a record
    int gameOverHiScoreMusic;   // 音楽\gameover_hiscore_back.mp3: result after a record
    int getSteakSound;          // 音楽\get_stake.mp3: a steak caught
    int lostSteakSound;         // 音楽\lost_stake.mp3: a steak passed in another lane
    int getSaladSound;          // 音楽\get_sarada.mp3: a salad that costs a life
    int steakPicture;           // 素材\steak.png
    int poisonMushroomPicture;  // 素材\dokukinoko.png
    int saladPicture;           // 素材\sald.png
    int injectionPicture;       // 素材\chuusya.png
};

extern GameAssets gameAssets;

#endif
