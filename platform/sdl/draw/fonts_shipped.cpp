// Font faces shipped with the game, for the systems that have no fontconfig
// and no Japanese fonts of their own to count on (a browser, Windows): the
// three faces the Linux build resolves the game's face names to, as files in
// fonts/ beside 素材/ and 音楽/, each a subset of Debian's face holding every
// character of the game's texts that the face has (made at build time by
// tools/fonts/subset-fonts.sh from the game's own sources):
//   メイリオ             -> noto-sans-cjk-jp-regular.otf (Noto Sans CJK JP Regular)
//   HGP創英ﾌﾟﾚｾﾞﾝｽEB     -> mplus-1-black.otf (M PLUS 1 Black)
//   ＭＳ ゴシック         -> vl-gothic-regular.ttf (VL Gothic)
// Any other name gets Noto Sans CJK JP, as fontconfig's Japanese sans would
// on Linux. A text a face cannot draw whole goes to the shipped face that
// can (M PLUS 1 has no halfwidth katakana), the closest in weight first.
// A shipped file that is missing gives way to the system's own faces
// (fonts_system_<target>.cpp: on Windows, Meiryo, Yu Gothic, MS Gothic).
#include "platform/sdl/draw/fonts.h"

#include "platform/sdl/files/files.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

namespace sdl {
namespace {

struct ShippedFile {
    const char* file;    // in fonts/ beside the pictures and sounds
    const char* family;  // the face's family, for messages and tests
    int weight;
};

constexpr ShippedFile Sans{"noto-sans-cjk-jp-regular.otf", "Noto Sans CJK JP", RegularWeight};
constexpr ShippedFile Display{"mplus-1-black.otf", "M PLUS 1", BlackWeight};
constexpr ShippedFile Gothic{"vl-gothic-regular.ttf", "VL Gothic", RegularWeight};
constexpr ShippedFile Shipped[] = {Sans, Display, Gothic};

FaceFile FaceOf(const ShippedFile& shipped) {
    FaceFile face;
    const std::string path = ContentFile(std::string("fonts/") + shipped.file);
    if (FileExists(path)) {
        face.path = path;
        face.family = shipped.family;
        return face;
    }
    for (const FaceFile& system : SystemFacesFor(shipped.file)) {
        if (FileExists(system.path)) {
            return system;
        }
    }
    return face;
}

// True when the face file has every one of the code points.
bool Covers(const FaceFile& face, const std::u32string& codePoints) {
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), 16, face.index);
    if (font == nullptr) {
        return false;
    }
    const bool all = std::all_of(codePoints.begin(), codePoints.end(), [&](char32_t c) {
        return TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
    });
    TTF_CloseFont(font);
    return all;
}

}  // namespace

FaceFile FindFace(const std::string& /*faceName*/, FaceKind kind, int /*weight*/) {
    return FaceOf(kind == FaceKind::Display ? Display : kind == FaceKind::Gothic ? Gothic : Sans);
}

FaceFile FindCovering(const std::u32string& codePoints, int weight) {
    // The shipped files by closeness in weight (the table's order among equals).
    std::vector<const ShippedFile*> order;
    for (const ShippedFile& shipped : Shipped) {
        order.push_back(&shipped);
    }
    std::stable_sort(order.begin(), order.end(), [&](const ShippedFile* a, const ShippedFile* b) {
        return std::abs(a->weight - weight) < std::abs(b->weight - weight);
    });
    FaceFile face;
    for (const ShippedFile* shipped : order) {
        FaceFile candidate = FaceOf(*shipped);
        if (!candidate.path.empty() && Covers(candidate, codePoints)) {
            face = candidate;
            break;
        }
    }
    return face;
}

void EndFaceSearch() {}

}  // namespace sdl
