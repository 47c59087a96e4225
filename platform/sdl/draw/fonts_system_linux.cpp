// The faces a Linux system has: the files Debian's font packages install
// (fonts-noto-cjk, fonts-mplus, fonts-vlgothic) in the fonts folder of each
// of the system's data folders ($XDG_DATA_DIRS, /usr/local/share and
// /usr/share when unset), each face followed by one of another package.
#include "platform/sdl/draw/fonts.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace sdl {

std::vector<FaceFile> SystemFacesFor(const std::string& shippedFile) {
    const FaceFile notoSans{"opentype/noto/NotoSansCJK-Regular.ttc", 0, "Noto Sans CJK JP"};
    std::vector<FaceFile> order;
    if (shippedFile == "mplus-1-black.otf") {
        order = {{"opentype/mplus/Mplus1-Black.otf", 0, "M PLUS 1"},
                 {"opentype/noto/NotoSansCJK-Bold.ttc", 0, "Noto Sans CJK JP"}};
    } else if (shippedFile == "vl-gothic-regular.ttf") {
        order = {{"truetype/vlgothic/VL-Gothic-Regular.ttf", 0, "VL Gothic"}, notoSans};
    } else {
        order = {notoSans, {"truetype/vlgothic/VL-PGothic-Regular.ttf", 0, "VL PGothic"}};
    }
    const char* set = std::getenv("XDG_DATA_DIRS");
    const std::string_view folders = set != nullptr && *set != '\0' ? set : "/usr/local/share:/usr/share";
    std::vector<FaceFile> faces;
    for (const FaceFile& face : order) {
        for (size_t start = 0; start < folders.size();) {
            const size_t end = std::min(folders.find(':', start), folders.size());
            if (end > start) {
                faces.push_back(FaceFile{std::string(folders.substr(start, end - start)) + "/fonts/" + face.path,
                                         face.index, face.family});
            }
            start = end + 1;
        }
    }
    return faces;
}

std::string MissingFontsAdvice() {
    return "install fonts-noto-cjk, fonts-mplus and fonts-vlgothic";
}

}  // namespace sdl
