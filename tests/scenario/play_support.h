// Shared set-up of the play tests: the game's pictures and sounds loaded by
// their names, the item field's fixture (the items' pictures and sounds, one
// frame of the field, an item placed by hand) and the play screen's (what
// start-up and the title screen leave behind).
#ifndef NIKU_TESTS_SCENARIO_PLAY_SUPPORT_H
#define NIKU_TESTS_SCENARIO_PLAY_SUPPORT_H

#include <string>
#include <vector>

#include "common/game_assets.h"
#include "platform/common/text_encoding.h"
#include "platform/platform.h"
#include "play/items.h"
#include "play/play_state.h"
#include "tests/scenario/scenario.h"

const char* const SteakFile = "素材\\steak.png";
const char* const GetSteak = "音楽\\get_stake.mp3";
const char* const LostSteak = "音楽\\lost_stake.mp3";
const char* const GetSalad = "音楽\\get_sarada.mp3";
// The display face the title screen leaves as the default font.
const char* const DisplayFace = "HGP創英ﾌﾟﾚｾﾞﾝｽEB";
// The intro presents 67 READY frames and one GO frame: play begins at frame 68.
const int FirstPlayFrame = 68;

inline int Picture(const char* utf8) {
    return LoadImageFile(platform::EncodeCp932(utf8).c_str(), 0);
}

inline int Sound(const char* utf8) {
    return LoadSoundFile(platform::EncodeCp932(utf8).c_str(), 3, -1);
}

class PlayItemsTest : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        gameAssets.steakPicture = Picture(SteakFile);
        gameAssets.poisonMushroomPicture = Picture("素材\\dokukinoko.png");
        gameAssets.saladPicture = Picture("素材\\sald.png");
        gameAssets.injectionPicture = Picture("素材\\chuusya.png");
        gameAssets.getSteakSound = Sound(GetSteak);
        gameAssets.lostSteakSound = Sound(LostSteak);
        gameAssets.getSaladSound = Sound(GetSalad);
        ASSERT_EQ(ReloadLifeIcons(), 1);
        ResetPlay();
    }

    // One frame of the field; the calls it made.
    std::vector<script::Event> Frame() {
        size_t before = script::Trace().size();
        UpdateItems();
        return std::vector<script::Event>(script::Trace().begin() + static_cast<long>(before),
                                          script::Trace().end());
    }

    // A field with no spawn due for a long while and one item placed by hand.
    ItemCell& Place(int lane, int slot, int kind, int x) {
        playState.spawnCountdown = 100000;
        ItemCell& cell = itemGrid.cells[lane][slot];
        cell.active = 1;
        cell.x = x;
        cell.judged = 0;
        cell.kind = kind;
        cell.picture = kind == Steak ? gameAssets.steakPicture
                       : kind == Salad ? gameAssets.saladPicture
                       : kind == PoisonMushroom ? gameAssets.poisonMushroomPicture
                       : kind == Injection ? gameAssets.injectionPicture
                                           : 0;
        return cell;
    }
};

class PlayScreenTest : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        // What start-up and the title screen leave behind.
        gameAssets.backgroundPicture = Picture("素材\\back.png");
        ASSERT_EQ(ReloadLifeIcons(), 1);
        gameAssets.mainMusic = Sound("音楽\\main_back.mp3");
        gameAssets.getSteakSound = Sound("音楽\\get_stake.mp3");
        gameAssets.lostSteakSound = Sound("音楽\\lost_stake.mp3");
        gameAssets.getSaladSound = Sound("音楽\\get_sarada.mp3");
        gameAssets.steakPicture = Picture("素材\\steak.png");
        gameAssets.poisonMushroomPicture = Picture("素材\\dokukinoko.png");
        gameAssets.saladPicture = Picture("素材\\sald.png");
        gameAssets.injectionPicture = Picture("素材\\chuusya.png");
        SetDefaultFontFace(platform::EncodeCp932(DisplayFace).c_str(), -1);
        ResetPlay();
    }

    // Places an item by hand, with no spawn due for a long while.
    static void Place(int lane, int slot, int kind, int x) {
        playState.spawnCountdown = 100000;
        ItemCell& cell = itemGrid.cells[lane][slot];
        cell = ItemCell{1, x, 0, kind, kind == Steak ? gameAssets.steakPicture : gameAssets.saladPicture};
    }
};

#endif
