// The settings file: $XDG_CONFIG_HOME/niku-matsuri/settings.txt (or under
// ~/.config), read once at start-up and replaced whole at the end.
#include "platform/common/file_replace.h"
#include "platform/common/folders.h"
#include "platform/common/report.h"
#include "platform/sdl/sdl_settings.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sdl {

std::string SettingsPath() {
    const std::string folder = platform::ConfigFolder();
    return folder.empty() ? std::string() : folder + "/settings.txt";
}

SettingsFound LoadSettings(WindowSettings& settings) {
    const std::string path = SettingsPath();
    if (path.empty()) {
        return SettingsFound::Missing;
    }
    // Non-blocking and only a regular file: a FIFO or a device in its place
    // must not hang or flood the start.
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file < 0) {
        if (errno == ENOENT) {
            return SettingsFound::Missing;
        }
        platform::ReportLine("window settings " + path + " unreadable (" + std::strerror(errno) +
                             "): using the defaults");
        return SettingsFound::Unusable;
    }
    struct stat info {};
    std::string text;
    std::string why;
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "not a plain file";
    } else {
        char buffer[1024];
        ssize_t count = 0;
        while (text.size() <= SettingsMaxBytes && (count = read(file, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<size_t>(count));
        }
        if (count < 0) {
            why = std::strerror(errno);
        }
    }
    close(file);
    if (!why.empty()) {
        platform::ReportLine("window settings " + path + " unreadable (" + why + "): using the defaults");
        return SettingsFound::Unusable;
    }
    if (ParseSettings(text, settings, why)) {
        return SettingsFound::Read;
    }
    platform::ReportLine("window settings " + path + " damaged (" + why + "): using the defaults");
    return SettingsFound::Damaged;
}

void SaveSettings(const WindowSettings& settings) {
    const std::string folder = platform::ConfigFolder();
    if (folder.empty()) {
        return;
    }
    std::string why;
    if (!platform::MakeFolders(folder, why) || !platform::ReplaceFile(SettingsPath(), FormatSettings(settings), why)) {
        platform::ReportLine("cannot keep the window settings: " + why);
    }
}

}  // namespace sdl
