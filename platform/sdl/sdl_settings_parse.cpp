// The settings text: one "key value" per line, blank lines and lines that
// start with '#' skipped.
//
//   # Niku Matsuri: the window as it was left
//   x 320
//   y 180
//   width 1280
//   height 960
//   fullscreen no
#include "platform/sdl/sdl_settings.h"

#include <array>
#include <charconv>

namespace sdl {
namespace {

// The known keys, in the order they are written.
constexpr std::array<std::string_view, 5> Keys = {"x", "y", "width", "height", "fullscreen"};

// A whole decimal number (an optional '-', at most 6 digits) within [low, high].
bool ReadNumber(std::string_view value, int low, int high, int& number) {
    // Seven characters leave room for a minus sign and six digits, as in "-100000", the longest
    // value needed.
    if (value.empty() || value.size() > 7) {
        return false;
    }
    const char* end = value.data() + value.size();
    auto [stop, error] = std::from_chars(value.data(), end, number);
    // The whole value must be used up: "12a" stops at the "a" and is refused. A number out of
    // range has already been stored in `number` by then, so callers pass a field they can throw
    // away.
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

bool ParseSettings(std::string_view text, WindowSettings& settings, std::string& why) {
    if (text.size() > SettingsMaxBytes) {
        why = "longer than " + std::to_string(SettingsMaxBytes) + " bytes";
        return false;
    }
    // Values gather here and reach the caller's record only after the last check, so a fault on a
    // late line leaves no half-read settings behind.
    WindowSettings read;
    std::array<bool, Keys.size()> seen{};
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // A last line without a newline is still read; emptying `text` then ends the loop.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        // Lines ended by CR LF are accepted too; a CR left on would spoil the value.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // "width   1280 " gives the key "width" and the value "1280". A line with no space gives
        // an empty value, which no known key accepts. A line that starts with a space has an empty
        // key and is skipped as unknown.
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
        // The index found here also picks the `seen` flag and the switch case below, so a change
        // to the order of Keys must be made in the cases as well.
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
            case 0: good = ReadNumber(value, -SettingsMaxCoordinate, SettingsMaxCoordinate, read.x); break;
            case 1: good = ReadNumber(value, -SettingsMaxCoordinate, SettingsMaxCoordinate, read.y); break;
            case 2: good = ReadNumber(value, SettingsMinSize, SettingsMaxSize, read.width); break;
            case 3: good = ReadNumber(value, SettingsMinSize, SettingsMaxSize, read.height); break;
            // Index 4, "fullscreen". The match is exact: "Yes" or "1" is refused.
            default:
                good = value == "yes" || value == "no";
                read.fullScreen = value == "yes";
                break;
        }
        if (!good) {
            why = where + "\"" + std::string(key) + "\" has no usable value \"" + Shown(value) + "\"";
            return false;
        }
    }
    // Reached when no line was at fault. An empty text ends here with `no "x"`, and one holding
    // only "x 320" with `no "y"`.
    for (size_t index = 0; index < Keys.size(); ++index) {
        if (!seen[index]) {
            why = "no \"" + std::string(Keys[index]) + "\"";
            return false;
        }
    }
    settings = read;
    return true;
}

// Writes the values unchecked: ParseSettings takes the text back only if they lie within the
// header's limits, so a width still at its default of 0 would be refused.
std::string FormatSettings(const WindowSettings& settings) {
    return "# Niku Matsuri: the window as it was left\n"
           "x " + std::to_string(settings.x) + "\n"
           "y " + std::to_string(settings.y) + "\n"
           "width " + std::to_string(settings.width) + "\n"
           "height " + std::to_string(settings.height) + "\n"
           "fullscreen " + (settings.fullScreen ? "yes" : "no") + "\n";
}

}  // namespace sdl
