// The browser's own faces: none the game can open (the page's fonts are
// the browser's, not files), so the shipped files are all there is.
#include "platform/sdl/draw/fonts.h"

namespace sdl {

std::vector<FaceFile> SystemFacesFor(const std::string& /*shippedFile*/) {
    return {};
}

std::string MissingFontsAdvice() {
    return "the page did not load the game's fonts: reload it";
}

}  // namespace sdl
