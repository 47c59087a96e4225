// The settings text: one "key value" per line, blank lines and lines that
// start with '#' skipped.
//
//   # Niku Matsuri: the window as it was left, the sound and the keys
//   x 320
//   y 180
//   width 1280
//   height 960
//   fullscreen no
//   mute no
//   music 7
//   effects 10
//   key up Up W
//   key down Down
//   key enter Return
//   key escape Escape
//
// A key is named as SDL names its scancode, a space in the name written as
// '_' ("Keypad_Enter", "Left_Shift").
#include "platform/sdl/files/settings.h"

#include <SDL.h>

#include <charconv>

namespace sdl {
namespace {

// The known keys but "key", in the order they are written: the window's
// five, the mute, the two volumes.
constexpr std::array<std::string_view, 8> Keys = {"x", "y", "width", "height", "fullscreen", "mute",
                                                  "music", "effects"};
constexpr std::size_t WindowKeys = 5;

// A whole decimal number (an optional '-', at most 6 digits) within [low, high].
bool ReadNumber(std::string_view value, int low, int high, int& number) {
    if (value.empty() || value.size() > 7) {
        return false;
    }
    const char* end = value.data() + value.size();
    int read = 0;
    auto [stop, error] = std::from_chars(value.data(), end, read);
    if (error != std::errc() || stop != end || read < low || read > high) {
        return false;
    }
    number = read;
    return true;
}

bool ReadYesNo(std::string_view value, bool& flag) {
    if (value != "yes" && value != "no") {
        return false;
    }
    flag = value == "yes";
    return true;
}

std::string Shown(std::string_view text) {
    std::string shown;
    for (char c : text.substr(0, 40)) {
        shown += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return shown;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// The first word of `text`, taken off it.
std::string_view TakeWord(std::string_view& text) {
    text = Trimmed(text);
    const size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space);
    return word;
}

// The scancode of a key's name as written, or 0.
int ScancodeNamed(std::string_view written) {
    if (written.empty() || written.size() > 32) {
        return 0;
    }
    std::string name(written);
    for (char& c : name) {
        c = c == '_' ? ' ' : c;
    }
    const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
    return KeyMayBeBound(scancode) ? static_cast<int>(scancode) : 0;
}

// The value of a "key" line: an action's name and one or two keys no action
// read before has (`taken` from those), or nothing: false.
bool ReadKeyLine(std::string_view value, const ActionKeys& read, const std::array<bool, ActionCount>& given,
                 int& action, std::array<int, 2>& keys) {
    const std::string_view name = TakeWord(value);
    action = 0;
    while (action < ActionCount && ActionName(action) != name) {
        ++action;
    }
    if (action == ActionCount) {
        return false;
    }
    keys = {0, 0};
    for (int& key : keys) {
        const std::string_view word = TakeWord(value);
        if (word.empty()) {
            break;
        }
        key = ScancodeNamed(word);
        for (int other = 0; other < ActionCount && key != 0; ++other) {
            const auto& held = read[static_cast<size_t>(other)];
            if (given[static_cast<size_t>(other)] && (held[0] == key || held[1] == key)) {
                key = 0;
            }
        }
        if (key == 0) {
            return false;
        }
    }
    return keys[0] != 0 && keys[0] != keys[1] && Trimmed(value).empty();
}

// The name settings.txt gives a scancode.
std::string KeyName(int scancode) {
    std::string name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    for (char& c : name) {
        c = c == ' ' ? '_' : c;
    }
    return name;
}

}  // namespace

bool ParseSettings(std::string_view text, Settings& settings, std::string& why, std::vector<std::string>* faults) {
    if (text.size() > SettingsMaxBytes) {
        why = "longer than " + std::to_string(SettingsMaxBytes) + " bytes";
        return false;
    }
    for (char c : text) {
        if ((c >= 0 && c < 0x20 && c != '\n' && c != '\r' && c != '\t') || c == 0x7F) {
            why = "not a text (it holds control bytes)";
            return false;
        }
    }
    Settings read;
    std::array<bool, Keys.size()> seen{};
    std::array<bool, ActionCount> given{};
    bool windowGood = true;
    const auto fault = [&](const std::string& line) {
        if (faults != nullptr) {
            faults->push_back(line);
        }
    };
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
        std::string_view value = line;
        const std::string_view key = TakeWord(value);
        value = Trimmed(value);
        const std::string where = "line " + std::to_string(lineNumber) + ": \"" + Shown(key) + "\" ";
        if (key == "key") {
            int action = 0;
            std::array<int, 2> keys{};
            if (!ReadKeyLine(value, read.keys, given, action, keys)) {
                fault(where + "has no usable value \"" + Shown(value) + "\": that entry stays as it was");
            } else if (given[static_cast<size_t>(action)]) {
                fault(where + ActionName(action) + " given twice: the first kept");
            } else {
                given[static_cast<size_t>(action)] = true;
                read.keys[static_cast<size_t>(action)] = keys;
            }
            continue;
        }
        size_t index = 0;
        while (index < Keys.size() && Keys[index] != key) {
            ++index;
        }
        if (index == Keys.size()) {
            fault(where + "is not a setting: left out");
            continue;
        }
        if (seen[index]) {
            fault(where + "given twice: the first kept");
            continue;
        }
        seen[index] = true;
        bool good = false;
        switch (index) {
            case 0: good = ReadNumber(value, -SettingsMaxCoordinate, SettingsMaxCoordinate, read.window.x); break;
            case 1: good = ReadNumber(value, -SettingsMaxCoordinate, SettingsMaxCoordinate, read.window.y); break;
            case 2: good = ReadNumber(value, SettingsMinSize, SettingsMaxSize, read.window.width); break;
            case 3: good = ReadNumber(value, SettingsMinSize, SettingsMaxSize, read.window.height); break;
            case 4: good = ReadYesNo(value, read.window.fullScreen); break;
            case 5: good = ReadYesNo(value, read.muted); break;
            case 6: good = ReadNumber(value, 0, VolumeSteps, read.music); break;
            default: good = ReadNumber(value, 0, VolumeSteps, read.effects); break;
        }
        if (!good) {
            windowGood = windowGood && index >= WindowKeys;
            fault(where + "has no usable value \"" + Shown(value) + "\": " +
                  (index < WindowKeys ? "the window's place and size are left out" : "its default used"));
        }
    }
    // The window's keys are written together: some without the others is a
    // damaged window, none at all a file kept before a first game ended.
    bool anyWindow = false;
    bool allWindow = true;
    for (size_t index = 0; index < WindowKeys; ++index) {
        anyWindow = anyWindow || seen[index];
        allWindow = allWindow && seen[index];
    }
    if (anyWindow && !allWindow && windowGood) {
        size_t missing = 0;
        while (seen[missing]) {
            ++missing;
        }
        fault("no \"" + std::string(Keys[missing]) + "\": the window's place and size are left out");
    }
    read.hasWindow = allWindow && windowGood;
    if (!read.hasWindow) {
        read.window = settings.window;
    }
    // A default key that an action's line took is that action's alone.
    for (size_t action = 0; action < ActionCount; ++action) {
        for (size_t other = 0; other < ActionCount && !given[action]; ++other) {
            for (int& key : read.keys[action]) {
                const auto& held = read.keys[other];
                key = given[other] && (held[0] == key || held[1] == key) ? 0 : key;
            }
        }
        if (read.keys[action][0] == 0) {
            read.keys[action] = {read.keys[action][1], 0};
        }
    }
    settings = read;
    return true;
}

std::string FormatSettings(const Settings& settings) {
    std::string text = "# Niku Matsuri: the window as it was left, the sound and the keys\n";
    if (settings.hasWindow) {
        const WindowSettings& window = settings.window;
        text += "x " + std::to_string(window.x) + "\n"
                "y " + std::to_string(window.y) + "\n"
                "width " + std::to_string(window.width) + "\n"
                "height " + std::to_string(window.height) + "\n"
                "fullscreen " + (window.fullScreen ? "yes" : "no") + "\n";
    }
    text += std::string("mute ") + (settings.muted ? "yes" : "no") + "\n";
    text += "music " + std::to_string(settings.music) + "\neffects " + std::to_string(settings.effects) + "\n";
    for (size_t action = 0; action < ActionCount; ++action) {
        std::string line = std::string("key ") + ActionName(static_cast<int>(action));
        for (int key : settings.keys[action]) {
            if (key != 0) {
                line += ' ';
                line += KeyName(key);
            }
        }
        // An action every key of which another took is left to its default.
        text += settings.keys[action][0] != 0 ? line + "\n" : "";
    }
    return text;
}

}  // namespace sdl
