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
#include <map>

namespace sdl {
namespace {

// Weights on fontconfig's scale, as the Linux build compares them.
constexpr int Regular = 80;
constexpr int Black = 210;

struct ShippedFile {
    const char* file;    // in fonts/ beside the pictures and sounds
    const char* family;  // the face's family, for messages and tests
    int weight;
};

constexpr ShippedFile Sans{"noto-sans-cjk-jp-regular.otf", "Noto Sans CJK JP", Regular};
constexpr ShippedFile Display{"mplus-1-black.otf", "M PLUS 1", Black};
constexpr ShippedFile Gothic{"vl-gothic-regular.ttf", "VL Gothic", Regular};
constexpr ShippedFile Shipped[] = {Sans, Display, Gothic};

struct KnownFace {
    const char* name;  // the Windows face name, UTF-8
    const ShippedFile& file;
};

constexpr KnownFace Known[] = {
    {"メイリオ", Sans},
    {"Meiryo", Sans},
    {"メイリオ UI", Sans},
    {"HGP創英ﾌﾟﾚｾﾞﾝｽEB", Display},
    {"HG創英ﾌﾟﾚｾﾞﾝｽEB", Display},
    {"ＭＳ ゴシック", Gothic},
    {"MS Gothic", Gothic},
};

const ShippedFile& FileFor(const std::string& faceName) {
    for (const KnownFace& known : Known) {
        if (faceName == known.name) {
            return known.file;
        }
    }
    return Sans;
}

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

// Resolutions made so far, by face name.
std::map<std::string, FaceFile> resolved;
// Fallbacks found so far, by the code points and weight asked for.
std::map<std::pair<std::u32string, int>, FaceFile> coverings;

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

const FaceFile& ResolveFace(const std::string& faceName) {
    auto found = resolved.find(faceName);
    if (found == resolved.end()) {
        found = resolved.emplace(faceName, FaceOf(FileFor(faceName))).first;
    }
    return found->second;
}

int FaceWeight(const std::string& faceName) {
    return FileFor(faceName).weight;
}

FaceFile FaceCovering(const std::u32string& codePoints, int weight) {
    auto key = std::make_pair(codePoints, weight);
    if (auto found = coverings.find(key); found != coverings.end()) {
        return found->second;
    }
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
    coverings.emplace(key, face);
    return face;
}

void ForgetFaces() {
    resolved.clear();
    coverings.clear();
}

}  // namespace sdl
