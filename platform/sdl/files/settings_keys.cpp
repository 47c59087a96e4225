// The actions' keys as settings.txt and the settings screen hold them: the
// defaults, the names, the keys no action may take, and a key given to an
// action.
#include "platform/sdl/files/settings.h"

#include <SDL.h>

namespace sdl {
namespace {

constexpr std::array<const char*, ActionCount> ActionNames = {"up", "down", "enter", "escape"};

// Closes up a gap: a second key alone becomes the first.
void Compact(std::array<int, 2>& keys) {
    if (keys[0] == 0) {
        keys = {keys[1], 0};
    }
}

}  // namespace

ActionKeys DefaultActionKeys() {
    return {{{SDL_SCANCODE_UP, 0}, {SDL_SCANCODE_DOWN, 0}, {SDL_SCANCODE_RETURN, 0}, {SDL_SCANCODE_ESCAPE, 0}}};
}

const char* ActionName(int action) {
    return action >= 0 && action < ActionCount ? ActionNames[static_cast<size_t>(action)] : "";
}

bool KeyMayBeBound(int scancode) {
    return scancode > SDL_SCANCODE_UNKNOWN && scancode < SDL_NUM_SCANCODES && scancode != SDL_SCANCODE_F1 &&
           scancode != SDL_SCANCODE_F11 && scancode != SDL_SCANCODE_M &&
           *SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode)) != '\0';
}

bool GiveKey(ActionKeys& keys, int action, int slot, int scancode) {
    if (action < 0 || action >= ActionCount || slot < 0 || slot > 1 || !KeyMayBeBound(scancode)) {
        return false;
    }
    for (auto& held : keys) {
        for (int& key : held) {
            key = key == scancode ? 0 : key;
        }
        Compact(held);
    }
    auto& mine = keys[static_cast<size_t>(action)];
    mine[static_cast<size_t>(mine[0] == 0 ? 0 : slot)] = scancode;
    return true;
}

}  // namespace sdl
