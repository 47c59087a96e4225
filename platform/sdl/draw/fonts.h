// Internal to the SDL backend: font faces. Each face name the game uses (a
// Windows face) stands for one of three Japanese faces, a font file shipped
// in fonts/ or, where that file is missing, the system's own
// (fonts_system_<target>.cpp). SDL2_ttf has no glyph fallback: the faces
// are also the ones a text its own face cannot draw goes to.
#ifndef NIKU_PLATFORM_SDL_DRAW_FONTS_H
#define NIKU_PLATFORM_SDL_DRAW_FONTS_H

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sdl {

// One face inside a font file.
struct FaceFile {
    std::string path;    // the font file (.ttf, .otf or .ttc); empty: none found
    int index = 0;       // the face inside the file (a .ttc holds several)
    std::string family;  // the face's family name, for messages and tests
};

// ---- fonts.cpp ------------------------------------------------------------

// The face that stands for the game's face name (UTF-8), found once and
// kept till ForgetFaces; an empty path when the machine has none of it.
const FaceFile& ResolveFace(std::string_view faceName);
// The three faces, nearest in weight to the name's own first: those a text
// its face cannot draw whole tries, in order.
std::array<const FaceFile*, 3> FacesNearest(std::string_view faceName);
// Forgets the faces found (at EndPlatform).
void ForgetFaces();

// ---- fonts_system_<target>.cpp -------------------------------------------

// The system's own faces that stand in for a font file missing from fonts/
// (named as in fonts/), best first.
std::vector<FaceFile> SystemFacesFor(const std::string& shippedFile);
// What the player can do when no face is found at all, for the line said at
// start-up.
std::string MissingFontsAdvice();

}  // namespace sdl

#endif
