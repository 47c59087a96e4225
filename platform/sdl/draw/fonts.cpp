// The faces of every system (fonts.h). The game's face names stand for
// three Japanese faces, each shipped as a file in fonts/ beside 素材/ and
// 音楽/ (a subset of Debian's face holding every character of the game's
// texts that the face has, made by tools/fonts/subset-fonts.sh):
//   メイリオ and any other name  -> noto-sans-cjk-jp-regular.otf (Noto Sans CJK JP Regular)
//   HGP創英ﾌﾟﾚｾﾞﾝｽEB             -> mplus-1-black.otf (M PLUS 1 Black, a heavy display face)
//   ＭＳ ゴシック                 -> vl-gothic-regular.ttf (VL Gothic, a gothic like Windows')
// A file missing from fonts/ gives way to the system's own faces
// (fonts_system_<target>.cpp): on Linux the Debian packages' files of the
// same faces, on Windows Meiryo, Yu Gothic and MS Gothic.
#include "platform/sdl/draw/fonts.h"

#include "platform/sdl/files/files.h"

#include <optional>

namespace sdl {
namespace {

struct Shipped {
    const char* file;    // in fonts/
    const char* family;
    bool heavy;          // the black weight (else regular)
};

constexpr Shipped Faces[] = {
    {"noto-sans-cjk-jp-regular.otf", "Noto Sans CJK JP", false},
    {"mplus-1-black.otf", "M PLUS 1", true},
    {"vl-gothic-regular.ttf", "VL Gothic", false},
};
constexpr int Sans = 0;
constexpr int Display = 1;
constexpr int Gothic = 2;

struct KnownName {
    const char* name;  // the Windows face name, UTF-8
    int face;          // one of Faces
};

constexpr KnownName Known[] = {
    {"メイリオ", Sans},           {"Meiryo", Sans},        {"メイリオ UI", Sans},
    {"HGP創英ﾌﾟﾚｾﾞﾝｽEB", Display}, {"HG創英ﾌﾟﾚｾﾞﾝｽEB", Display},
    {"ＭＳ ゴシック", Gothic},     {"MS Gothic", Gothic},
};

// The faces found so far, by Faces' index.
std::optional<FaceFile> found[std::size(Faces)];

int FaceOfName(std::string_view faceName) {
    for (const KnownName& known : Known) {
        if (faceName == known.name) {
            return known.face;
        }
    }
    return Sans;
}

const FaceFile& Find(int face) {
    if (!found[face]) {
        found[face] = FaceFile{};
        const std::string shipped = ContentFile(std::string("fonts/") + Faces[face].file);
        if (FileExists(shipped)) {
            found[face] = FaceFile{shipped, 0, Faces[face].family};
        } else {
            for (const FaceFile& system : SystemFacesFor(Faces[face].file)) {
                if (FileExists(system.path)) {
                    found[face] = system;
                    break;
                }
            }
        }
    }
    return *found[face];
}

}  // namespace

const FaceFile& ResolveFace(std::string_view faceName) {
    return Find(FaceOfName(faceName));
}

std::array<const FaceFile*, 3> FacesNearest(std::string_view faceName) {
    // Of the same weight as the name's face, in Faces' order; then the other weight.
    std::array<const FaceFile*, 3> nearest{};
    const bool heavy = Faces[FaceOfName(faceName)].heavy;
    size_t count = 0;
    for (const bool sameWeight : {true, false}) {
        for (int face = 0; face < static_cast<int>(std::size(Faces)); ++face) {
            if ((Faces[face].heavy == heavy) == sameWeight) {
                nearest[count++] = &Find(face);
            }
        }
    }
    return nearest;
}

void ForgetFaces() {
    for (std::optional<FaceFile>& face : found) {
        face.reset();
    }
}

}  // namespace sdl
