// Every picture of the game folder decodes at the size it was drawn for,
// with an alpha channel.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <ostream>
#include <string>

namespace {

struct Picture {
    const char* file;
    int width;
    int height;
};

// Full screens are 640 x 480; items and the character are drawn square and
// stretched by the game; icons, logo letters and the cursor are drawn at
// their own size and must fit the places the game puts them.
const Picture kPictures[] = {
    {"back.png", 640, 480},        {"ki.png", 90, 56},           {"miss_ki.png", 90, 56},
    {"steak.png", 150, 150},       {"dokukinoko.png", 150, 150}, {"sald.png", 150, 150},
    {"chuusya.png", 150, 150},     {"main.png", 300, 300},       {"main_kinoko.png", 300, 300},
    {"main_chuusya.png", 300, 300}, {"title_back.png", 640, 480}, {"title_Ku.png", 110, 72},
    {"title_Ri.png", 110, 86},     {"title_Mo.png", 110, 100},   {"title_Pa.png", 110, 86},
    {"title_Ta.png", 110, 72},     {"cursor.png", 90, 60},
    {"ItemDescription_back.png", 640, 480}, {"STAFFIntroduction_back.png", 640, 480},
    {"story_back.png", 640, 480},  {"HiScore_back.png", 640, 480}, {"NoHiScore_back.png", 640, 480},
};

void PrintTo(const Picture& p, std::ostream* out) { *out << p.file; }

class PictureFile : public testing::TestWithParam<Picture> {};

TEST_P(PictureFile, DecodesAtItsSizeWithAlpha) {
    const Picture& p = GetParam();
    const std::string path = std::string(NIKU_GAME_DIR) + "/素材/" + p.file;
    SDL_Surface* surface = IMG_Load(path.c_str());
    ASSERT_NE(surface, nullptr) << path << ": " << IMG_GetError();
    EXPECT_EQ(surface->w, p.width);
    EXPECT_EQ(surface->h, p.height);
    EXPECT_NE(surface->format->Amask, 0u) << "no alpha channel";
    SDL_FreeSurface(surface);
}

// The letters rest at these tops and must end above the menu (y 250).
TEST(LogoLetters, EndAboveTheMenu) {
    const std::pair<const char*, int> rest[] = {
        {"title_Ku.png", 171}, {"title_Ri.png", 132}, {"title_Mo.png", 102},
        {"title_Pa.png", 132}, {"title_Ta.png", 171}};
    for (const auto& [file, top] : rest) {
        SDL_Surface* s = IMG_Load((std::string(NIKU_GAME_DIR) + "/素材/" + file).c_str());
        ASSERT_NE(s, nullptr) << file;
        EXPECT_LT(top + s->h, 245) << file;
        EXPECT_LE(s->w, 118) << file << " would overlap its neighbour";
        SDL_FreeSurface(s);
    }
}

std::string Name(const testing::TestParamInfo<Picture>& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(GameFolder, PictureFile, testing::ValuesIn(kPictures), Name);

}  // namespace
