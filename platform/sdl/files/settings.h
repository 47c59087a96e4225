// The settings kept between runs: where the window was, how big, whether it
// was full screen, and whether the sound was muted. A small text file of
// "key value" lines in the configuration folder; the parser is a pure
// function over the text.
#ifndef NIKU_PLATFORM_SDL_FILES_SETTINGS_H
#define NIKU_PLATFORM_SDL_FILES_SETTINGS_H

#include <cstddef>
#include <string>
#include <string_view>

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

// Everything settings.txt holds.
struct Settings {
    bool hasWindow = false;   // the window's lines are there (not before a first run has ended)
    WindowSettings window;    // the window as it was left (when hasWindow)
    bool muted = false;       // M silenced every sound
};

// Limits of what a settings file may say; anything outside is a damaged file.
constexpr int SettingsMaxCoordinate = 100000;  // |x| and |y| at most this
constexpr int SettingsMinSize = 64;            // width and height at least this
constexpr int SettingsMaxSize = 32768;         // and at most this
constexpr std::size_t SettingsMaxBytes = 4096; // a longer text is not ours

// Reads a settings text. On success fills `settings` and returns true; else
// leaves it alone and says why (the first fault found). Unknown keys are
// skipped (a later version may add some); each known key appears at most
// once; the window's five keys come all together or not at all; "mute" may
// be missing (not muted).
bool ParseSettings(std::string_view text, Settings& settings, std::string& why);

// The text ParseSettings reads back as the same settings.
std::string FormatSettings(const Settings& settings);

}  // namespace sdl

#endif
