// The face table of every system: each face name the game (or a game like
// it) may ask for stands for a kind of Japanese face, which fonts_<how>.cpp
// finds on this system; resolutions and fallbacks are looked for once.
#include "platform/sdl/draw/fonts.h"

#include <map>

namespace sdl {
namespace {

struct KnownName {
    const char* name;  // the Windows face name, UTF-8
    FaceKind kind;
};

constexpr KnownName Known[] = {
    {"メイリオ", FaceKind::Sans},         {"Meiryo", FaceKind::Sans},
    {"メイリオ UI", FaceKind::Sans},      {"HGP創英ﾌﾟﾚｾﾞﾝｽEB", FaceKind::Display},
    {"HG創英ﾌﾟﾚｾﾞﾝｽEB", FaceKind::Display}, {"ＭＳ ゴシック", FaceKind::Gothic},
    {"MS Gothic", FaceKind::Gothic},      {"ＭＳ Ｐゴシック", FaceKind::ProportionalGothic},
    {"ＭＳ 明朝", FaceKind::Serif},       {"ＭＳ Ｐ明朝", FaceKind::Serif},
};

FaceKind KindOf(const std::string& faceName) {
    for (const KnownName& known : Known) {
        if (faceName == known.name) {
            return known.kind;
        }
    }
    return FaceKind::Unknown;
}

// Resolutions made so far, by face name.
std::map<std::string, FaceFile> resolved;
// Fallbacks found so far, by the code points and weight asked for.
std::map<std::pair<std::u32string, int>, FaceFile> coverings;

}  // namespace

const FaceFile& ResolveFace(const std::string& faceName) {
    auto found = resolved.find(faceName);
    if (found == resolved.end()) {
        found = resolved.emplace(faceName, FindFace(faceName, KindOf(faceName), FaceWeight(faceName))).first;
    }
    return found->second;
}

int FaceWeight(const std::string& faceName) {
    return KindOf(faceName) == FaceKind::Display ? BlackWeight : RegularWeight;
}

FaceFile FaceCovering(const std::u32string& codePoints, int weight) {
    auto key = std::make_pair(codePoints, weight);
    auto found = coverings.find(key);
    if (found == coverings.end()) {
        found = coverings.emplace(key, FindCovering(codePoints, weight)).first;
    }
    return found->second;
}

void ForgetFaces() {
    resolved.clear();
    coverings.clear();
    EndFaceSearch();
}

}  // namespace sdl
