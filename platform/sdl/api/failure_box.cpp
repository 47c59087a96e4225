// What went wrong, said where a player sees it: one line on standard error
// at once (a terminal, a log), and a message box in Japanese and English
// wherever a window system is there, so that a game started from a desktop
// entry, a file manager or Explorer does not end without a word. The boxes
// wait for their OK (Return closes them); after a failed start the program
// then ends with its failure status. The English comes first: SDL's box on
// X11 draws with the X server's own core fonts, which often have no
// Japanese.
#include "platform/sdl/api/api.h"

#include "platform/common/report.h"
#include "platform/common/text_encoding.h"
#include "platform/platform.h"
#include "platform/sdl/api/window_system.h"
#include "platform/sdl/display/display.h"

#include <SDL.h>

namespace sdl {
namespace {

constexpr const char* BoxTitle = "肉祭り Niku Matsuri";

// Shows the box over the game's window when there is one.
void ShowBox(Uint32 kind, const std::string& text) {
    if (!MessageBoxesShown()) {
        return;
    }
    SDL_Window* parent = GameWindow();
    if (SDL_ShowSimpleMessageBox(kind, BoxTitle, text.c_str(), parent) != 0 && parent != nullptr) {
        SDL_ShowSimpleMessageBox(kind, BoxTitle, text.c_str(), nullptr);
    }
}

}  // namespace

void ReportFailedStart(const std::string& reason) {
    platform::ReportLine(reason);
    ShowBox(SDL_MESSAGEBOX_ERROR,
            "Niku Matsuri could not start.\n肉祭りを始められませんでした。\n\n" + reason);
}

void ReportAlreadyRunning(const std::string& reason) {
    platform::ReportLine(reason);
    ShowBox(SDL_MESSAGEBOX_INFORMATION,
            "Niku Matsuri is already running.\n肉祭りはもう動いています。\n\n" + reason);
    BringRunningCopyForward();
}

void ShowUnkeptRecord() {
    platform::UnkeptFile unkept;
    if (!platform::LastUnkeptFile(unkept)) {
        return;
    }
    ShowBox(SDL_MESSAGEBOX_WARNING,
            "The new record, " + unkept.text + ", could not be kept.\n新記録 " + unkept.text +
                " を保存できませんでした。\n\n" + unkept.path + ": " + unkept.why);
}

}  // namespace sdl

void ReportStartupFailure(const char* reason) {
    sdl::ReportFailedStart(platform::DecodeCp932(reason));
}
