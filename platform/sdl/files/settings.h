// The settings kept between runs: where the window was, how big, whether it
// was full screen, whether the sound was muted, the music's and the
// effects' volumes and the keys of the game's four actions. A small text
// file of "key value" lines in the configuration folder; the parser is a
// pure function over the text.
#ifndef NIKU_PLATFORM_SDL_FILES_SETTINGS_H
#define NIKU_PLATFORM_SDL_FILES_SETTINGS_H

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sdl {

// What the window remembers. Sizes and places are in the desktop's
// coordinates (SDL's screen coordinates), of the window's client area.
struct WindowSettings {
    int x = 0;                // left edge of the client area when windowed
    int y = 0;                // top edge
    int width = 0;            // client area width when windowed
    int height = 0;           // client area height when windowed
    bool fullScreen = false;  // the window was full screen when the game ended
};

// The game's four actions a player can give keys of their choice, in the
// order they are written and shown.
enum Action { ActionUp, ActionDown, ActionEnter, ActionEscape, ActionCount };
// Each action's keys: up to two SDL scancodes, the first one first; 0 for none.
using ActionKeys = std::array<std::array<int, 2>, ActionCount>;
// The keys of a first start: the main arrows, the main Enter and Escape.
ActionKeys DefaultActionKeys();
// The name an action has in settings.txt ("up", "down", "enter", "escape").
const char* ActionName(int action);
// False for the keys that stay the platform's own and no action may take
// (F1, F11, M) and for scancodes SDL has no name for.
bool KeyMayBeBound(int scancode);

// Gives the key to the action as its first (slot 0) or second key (slot 1;
// its first when it has none): another action that had it keeps its other
// key, and this action's key in that slot is let go. False, changing
// nothing, for a key no action may take.
bool GiveKey(ActionKeys& keys, int action, int slot, int scancode);

// The volumes' range: 0 silent to 10, the sounds' own level.
constexpr int VolumeSteps = 10;

// Everything settings.txt holds.
struct Settings {
    bool hasWindow = false;   // the window's lines are there (not before a first run has ended)
    WindowSettings window;    // the window as it was left (when hasWindow)
    bool muted = false;       // M silenced every sound
    int music = VolumeSteps;  // the music's volume, 0 to VolumeSteps
    int effects = VolumeSteps;  // the effects' volume, 0 to VolumeSteps
    ActionKeys keys = DefaultActionKeys();  // the actions' keys
};

// Limits of what a settings file may say; anything outside is a damaged file.
constexpr int SettingsMaxCoordinate = 100000;  // |x| and |y| at most this
constexpr int SettingsMinSize = 64;            // width and height at least this
constexpr int SettingsMaxSize = 32768;         // and at most this
constexpr std::size_t SettingsMaxBytes = 4096; // a longer text is not ours

// Reads a settings text. Refuses only a text that cannot be ours (too long,
// or with control bytes in it): returns
// false, leaves `settings` alone and says why. Else fills `settings` and
// returns true; each line it cannot use (damaged, unknown, a key given
// twice) leaves its entry at the default and adds one line to `faults` (when
// given) saying which. The window's five keys come all together or the
// window is left out; a missing line is the default (not muted, full
// volumes, the default keys); a key taken by an action read before is a
// damaged line, and a default key another action's line took is left out.
bool ParseSettings(std::string_view text, Settings& settings, std::string& why,
                   std::vector<std::string>* faults = nullptr);

// The text ParseSettings reads back as the same settings.
std::string FormatSettings(const Settings& settings);

}  // namespace sdl

#endif
