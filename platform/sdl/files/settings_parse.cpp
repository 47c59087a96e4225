// The settings text: one "key value" per line, blank lines and lines that
// start with '#' skipped.
//
//   # Niku Matsuri: the window as it was left, and the mute
//   x 320
//   y 180
//   width 1280
//   height 960
//   fullscreen no
//   mute no
#include "platform/sdl/files/settings.h"

#include <array>
#include <charconv>

namespace sdl {
namespace {

// The known keys, in the order they are written: the window's five, then the mute.
constexpr std::array<std::string_view, 6> Keys = {"x", "y", "width", "height", "fullscreen", "mute"};
constexpr std::size_t WindowKeys = 5;

// A whole decimal number (an optional '-', at most 6 digits) within [low, high].
bool ReadNumber(std::string_view value, int low, int high, int& number) {
    if (value.empty() || value.size() > 7) {
        return false;
    }
    const char* end = value.data() + value.size();
    auto [stop, error] = std::from_chars(value.data(), end, number);
    return error == std::errc() && stop == end && number >= low && number <= high;
}

std::string Shown(std::string_view text) {
    std::string shown;
    for (char c : text.substr(0, 40)) {
        shown += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return shown;
}

}  // namespace

bool ParseSettings(std::string_view text, Settings& settings, std::string& why) {
    if (text.size() > SettingsMaxBytes) {
        why = "longer than " + std::to_string(SettingsMaxBytes) + " bytes";
        return false;
    }
    Settings read;
    std::array<bool, Keys.size()> seen{};
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        std::string_view value = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        while (!value.empty() && value.front() == ' ') {
            value.remove_prefix(1);
        }
        while (!value.empty() && value.back() == ' ') {
            value.remove_suffix(1);
        }
        size_t index = 0;
        while (index < Keys.size() && Keys[index] != key) {
            ++index;
        }
        if (index == Keys.size()) {
            continue;
        }
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (seen[index]) {
            why = where + "\"" + std::string(key) + "\" given twice";
            return false;
        }
        seen[index] = true;
        bool good = false;
        switch (index) {
            case 0: good = ReadNumber(value, -SettingsMaxCoordinate, SettingsMaxCoordinate, read.window.x); break;
            case 1: good = ReadNumber(value, -SettingsMaxCoordinate, SettingsMaxCoordinate, read.window.y); break;
            case 2: good = ReadNumber(value, SettingsMinSize, SettingsMaxSize, read.window.width); break;
            case 3: good = ReadNumber(value, SettingsMinSize, SettingsMaxSize, read.window.height); break;
            case 4:
                good = value == "yes" || value == "no";
                read.window.fullScreen = value == "yes";
                break;
            default:
                good = value == "yes" || value == "no";
                read.muted = value == "yes";
                break;
        }
        if (!good) {
            why = where + "\"" + std::string(key) + "\" has no usable value \"" + Shown(value) + "\"";
            return false;
        }
    }
    // The window's keys are written together: some without the others is a
    // damaged file, none at all a file that only keeps the mute.
    read.hasWindow = seen[0];
    for (size_t index = 0; index < WindowKeys; ++index) {
        if (seen[index] != read.hasWindow) {
            why = "no \"" + std::string(Keys[read.hasWindow ? index : 0]) + "\"";
            return false;
        }
    }
    settings = read;
    return true;
}

std::string FormatSettings(const Settings& settings) {
    std::string text = "# Niku Matsuri: the window as it was left, and the mute\n";
    if (settings.hasWindow) {
        const WindowSettings& window = settings.window;
        text += "x " + std::to_string(window.x) + "\n"
                "y " + std::to_string(window.y) + "\n"
                "width " + std::to_string(window.width) + "\n"
                "height " + std::to_string(window.height) + "\n"
                "fullscreen " + (window.fullScreen ? "yes" : "no") + "\n";
    }
    text += std::string("mute ") + (settings.muted ? "yes" : "no") + "\n";
    return text;
}

}  // namespace sdl
