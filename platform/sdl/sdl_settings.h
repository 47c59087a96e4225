// The window's settings kept between runs: where it was, how big, and
// whether it was full screen. A small text file of "key value" lines in the
// configuration folder; the parser is a pure function over the text.
#ifndef NIKU_PLATFORM_SDL_SDL_SETTINGS_H
#define NIKU_PLATFORM_SDL_SDL_SETTINGS_H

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

// Limits of what a settings file may say; anything outside is a damaged file.
constexpr int SettingsMaxCoordinate = 100000;  // |x| and |y| at most this
constexpr int SettingsMinSize = 64;            // width and height at least this
constexpr int SettingsMaxSize = 32768;         // and at most this
constexpr size_t SettingsMaxBytes = 4096;      // a longer text is not ours

// Reads a settings text. On success fills `settings` and returns true; else
// leaves it alone and says why (the first fault found). Unknown keys are
// skipped (a later version may add some); each known key must appear once.
bool ParseSettings(std::string_view text, WindowSettings& settings, std::string& why);

// The text ParseSettings reads back as the same settings.
std::string FormatSettings(const WindowSettings& settings);

// What reading the settings file found.
enum class SettingsFound {
    Read,      // good settings: `settings` holds them
    Missing,   // no file (the first start), or no configuration folder
    Damaged,   // a file that is not a settings text of ours (it will be replaced)
    Unusable,  // something that cannot be read, or is not a plain file (left alone)
};

// Reads the settings file; when it finds it damaged or unusable, says so in
// one line on standard error.
SettingsFound LoadSettings(WindowSettings& settings);

// Writes the settings file whole (atomically); a failure gives one line on
// standard error and leaves the old file.
void SaveSettings(const WindowSettings& settings);

}  // namespace sdl

#endif
