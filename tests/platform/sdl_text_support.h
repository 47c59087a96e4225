// Shared set-up of the text tests: the game's three faces by the names it
// asks for, and a count of the pixels a text lit.
#ifndef NIKU_TESTS_PLATFORM_SDL_TEXT_SUPPORT_H
#define NIKU_TESTS_PLATFORM_SDL_TEXT_SUPPORT_H

#include "tests/platform/sdl_test_support.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sdltest {

inline const std::string Meiryo = "メイリオ";
inline const std::string Heavy = "HGP創英ﾌﾟﾚｾﾞﾝｽEB";
inline const std::string Gothic = "ＭＳ ゴシック";

class TextTest : public PlatformTest {};

inline int LitPixels(const std::vector<std::uint32_t>& pixels) {
    int lit = 0;
    for (std::uint32_t pixel : pixels) {
        lit += pixel != 0 ? 1 : 0;
    }
    return lit;
}

}  // namespace sdltest

#endif
