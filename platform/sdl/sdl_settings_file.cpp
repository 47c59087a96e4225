// The settings file: $XDG_CONFIG_HOME/niku-matsuri/settings.txt (or under
// ~/.config), read once at start-up and replaced whole at the end.
#include "platform/common/file_replace.h"
#include "platform/common/folders.h"
#include "platform/common/report.h"
#include "platform/common/small_file.h"
#include "platform/sdl/sdl_settings.h"

namespace sdl {
namespace {

// The settings file's path (empty when there is no configuration folder).
std::string SettingsPath() {
    const std::string folder = platform::ConfigFolder();
    return folder.empty() ? std::string() : folder + "/settings.txt";
}

}  // namespace

// `settings` changes only when the result is Read: ParseSettings fills it on success alone, and
// the other returns never touch it. The caller's own values therefore stand as the defaults in
// every other case.
SettingsFound LoadSettings(WindowSettings& settings) {
    const std::string path = SettingsPath();
    if (path.empty()) {
        return SettingsFound::Missing;
    }
    std::string text;
    std::string why;
    const platform::SmallFileFound found = platform::ReadSmallFile(path, SettingsMaxBytes, text, why);
    // Tested before the general failure below, so that a first start passes without a line on
    // standard error.
    if (found == platform::SmallFileFound::Missing) {
        return SettingsFound::Missing;
    }
    if (found != platform::SmallFileFound::Read) {
        platform::ReportLine("window settings " + path + " unreadable (" + why + "): using the defaults");
        return SettingsFound::Unusable;
    }
    // `why` is reused here: by now the read has succeeded, and a refusal by the parser puts its
    // own reason there.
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
    // The folder has to exist before a file can be put in it. When making it fails, the `||` skips
    // the replacement, so the reason reported belongs to the step that failed.
    if (!platform::MakeFolders(folder, why) || !platform::ReplaceFile(SettingsPath(), FormatSettings(settings), why)) {
        platform::ReportLine("cannot keep the window settings: " + why);
    }
}

}  // namespace sdl
