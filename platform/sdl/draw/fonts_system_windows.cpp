// The Japanese faces every Windows has, in its fonts folder
// (%WINDIR%\Fonts), standing in for a shipped file missing from fonts/:
// Meiryo for the clean sans, its bold for the heavy display face, MS Gothic
// for the gothic, each followed by the others (Yu Gothic among them) so that
// any one of them is enough. The face index picks the family inside a .ttc
// (index 0: Meiryo, MS Gothic, Yu Gothic, not their UI or P variants).
#include "platform/sdl/draw/fonts.h"

#include <windows.h>

#include "platform/common/wide_windows.h"

namespace sdl {
namespace {

struct SystemFile {
    const char* file;    // in the Windows fonts folder
    const char* family;
};

constexpr SystemFile Meiryo{"meiryo.ttc", "Meiryo"};
constexpr SystemFile MeiryoBold{"meiryob.ttc", "Meiryo Bold"};
constexpr SystemFile YuGothic{"YuGothR.ttc", "Yu Gothic"};
constexpr SystemFile YuGothicBold{"YuGothB.ttc", "Yu Gothic Bold"};
constexpr SystemFile MsGothic{"msgothic.ttc", "MS Gothic"};

// The Windows fonts folder, in UTF-8 with a separator at the end.
std::string FontsFolder() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return {};
    }
    return platform::Narrow(std::wstring(folder, length)) + "\\Fonts\\";
}

}  // namespace

std::vector<FaceFile> SystemFacesFor(const std::string& shippedFile) {
    std::vector<SystemFile> order;
    if (shippedFile == "mplus-1-black.otf") {
        order = {MeiryoBold, YuGothicBold, Meiryo, YuGothic, MsGothic};
    } else if (shippedFile == "vl-gothic-regular.ttf") {
        order = {MsGothic, Meiryo, YuGothic};
    } else {
        order = {Meiryo, YuGothic, MsGothic};
    }
    const std::string folder = FontsFolder();
    std::vector<FaceFile> faces;
    if (folder.empty()) {
        return faces;
    }
    for (const SystemFile& system : order) {
        FaceFile face;
        face.path = folder + system.file;
        face.family = system.family;
        faces.push_back(face);
    }
    return faces;
}

std::string MissingFontsAdvice() {
    return "put the fonts folder of the game's zip back beside niku-matsuri.exe, or add Windows' Japanese "
           "Supplemental Fonts (Meiryo, Yu Gothic, MS Gothic) in Settings, Optional features";
}

}  // namespace sdl
