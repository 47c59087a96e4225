// Internal to the SDL backend: font faces. Maps the face names the game uses
// (Windows fonts) to installed Japanese faces (fontconfig, or the faces
// shipped with the game), and finds a fallback face for characters a face
// lacks (SDL2_ttf has no glyph fallback).
#ifndef NIKU_PLATFORM_SDL_DRAW_FONTS_H
#define NIKU_PLATFORM_SDL_DRAW_FONTS_H

#include <string>
#include <vector>

namespace sdl {

// One face inside an installed font file.
struct FaceFile {
    std::string path;    // the font file (.ttf, .otf or .ttc)
    int index = 0;       // the face inside the file (a .ttc holds several)
    std::string family;  // fontconfig's family name, for messages and tests
    bool operator==(const FaceFile&) const = default;
};

// ---- fonts.cpp ------------------------------------------------------------

// The installed face that stands in for the game's face name (UTF-8): the
// table of known Windows faces first, then the name itself, then any
// Japanese sans face. Resolved once per name; empty path when the machine has
// no font at all.
const FaceFile& ResolveFace(const std::string& faceName);
// An installed face that provides every one of the code points (preferring
// Japanese sans faces near the given weight), or an empty path.
FaceFile FaceCovering(const std::u32string& codePoints, int weight);
// The weight (on fontconfig's scale) the face name asks for, so that a
// fallback looks alike.
int FaceWeight(const std::string& faceName);
// Forgets every resolution (at EndPlatform).
void ForgetFaces();

// ---- fonts_<how>.cpp: fontconfig, or the faces shipped with the game --------

// What the known face names stand for.
enum class FaceKind {
    Sans,                // a clean sans (メイリオ)
    Display,             // a heavy display face (HGP創英ﾌﾟﾚｾﾞﾝｽEB)
    Gothic,              // a gothic like Windows' default (ＭＳ ゴシック)
    ProportionalGothic,  // the same with proportional widths
    Serif,               // a mincho
    Unknown,             // a name outside the table
};
// Weights on fontconfig's scale (FC_WEIGHT_REGULAR, FC_WEIGHT_BLACK).
constexpr int RegularWeight = 80;
constexpr int BlackWeight = 210;
// The face of this system for the name, of its kind, at the weight.
FaceFile FindFace(const std::string& faceName, FaceKind kind, int weight);
// A face of this system that has every one of the code points, or none.
FaceFile FindCovering(const std::u32string& codePoints, int weight);
// Releases what the search holds (fontconfig's configuration).
void EndFaceSearch();

// What the player can do when no face is found at all, for the line said at
// start-up: each system's own advice.
std::string MissingFontsAdvice();

// ---- fonts_system_<target>.cpp, for fonts_shipped.cpp ----------------------

// The faces the system itself has that stand in for a shipped font file
// missing from fonts/ (named as in fonts/), best first: on Windows its
// Japanese faces in the Windows fonts folder; none in a browser.
std::vector<FaceFile> SystemFacesFor(const std::string& shippedFile);

}  // namespace sdl

#endif
