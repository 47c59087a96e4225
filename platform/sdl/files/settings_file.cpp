// settings.txt: $XDG_CONFIG_HOME/niku-matsuri/settings.txt (or under
// ~/.config), read once at start-up and replaced whole whenever a part of it
// changes (the mute at M, the window at the end). Without a configuration
// folder (no HOME, no XDG_CONFIG_HOME) it is kept in the data folder
// ($XDG_DATA_HOME/niku-matsuri), else beside the best weight in the folder
// the game runs in, said in one line on stderr.
//
// Earlier versions kept the mute in a file of its own beside it, "mute"
// ("1" muted, "0" not). Such a file is read once, its choice written into
// settings.txt, and removed once that is on disk.
#include "platform/common/file_replace.h"
#include "platform/common/folders.h"
#include "platform/common/report.h"
#include "platform/common/small_file.h"
#include "platform/sdl/files/files.h"

#include <cstdio>

namespace sdl {
namespace {

// The settings as the platform holds them between start-up and the end.
struct KeptState {
    Settings settings;      // as read, then as changed
    bool mayWrite = true;   // false when the file found is one we must leave alone
    std::string folder;     // where settings.txt is kept
};

KeptState kept;

// The folder settings.txt is kept in (see above).
std::string SettingsFolder() {
    std::string folder = platform::ConfigFolder();
    if (!folder.empty()) {
        return folder;
    }
    folder = platform::DataFolder();
    platform::ReportLine("no HOME for the settings: they are kept in " +
                         (folder.empty() ? std::string("the game's folder, beside the best weight") : folder));
    return folder.empty() ? std::string(".") : folder;
}

// A file of the settings' folder.
std::string ConfigFile(const char* name) {
    return kept.folder + "/" + name;
}

// What reading settings.txt found.
enum class Found {
    Read,      // good settings: `settings` holds them
    Missing,   // no file (the first start), or no configuration folder
    Damaged,   // a file that is not a settings text of ours (it will be replaced)
    Blocked,   // something that is no folder stands on its path (writing will say so again)
    Unusable,  // something that cannot be read, or is not a plain file (left alone)
};

Found ReadSettings(Settings& settings) {
    const std::string path = ConfigFile("settings.txt");
    std::string text;
    std::string why;
    const platform::SmallFileFound found = platform::ReadSmallFile(path, SettingsMaxBytes, text, why);
    if (found == platform::SmallFileFound::Missing) {
        return Found::Missing;
    }
    if (found != platform::SmallFileFound::Read) {
        platform::ReportLine("settings " + path + " unreadable (" + why + "): using the defaults");
        return found == platform::SmallFileFound::PathBlocked ? Found::Blocked : Found::Unusable;
    }
    std::vector<std::string> faults;
    if (ParseSettings(text, settings, why, &faults)) {
        for (const std::string& fault : faults) {
            platform::ReportLine("settings " + path + " " + fault);
        }
        return Found::Read;
    }
    platform::ReportLine("settings " + path + " damaged (" + why + "): using the defaults");
    return Found::Damaged;
}

// The mute file of an earlier version: true when there is one, with its
// choice in `muted` (anything but "1" is not muted, as it was read then).
bool ReadOldMuteFile(const std::string& path, bool& muted) {
    std::string contents;
    std::string why;
    if (platform::ReadSmallFile(path, 2, contents, why) != platform::SmallFileFound::Read) {
        return false;
    }
    muted = contents == "1\n" || contents == "1";
    return true;
}

bool WriteSettings(std::string& why) {
    return platform::MakeFolders(kept.folder, why) &&
           platform::ReplaceFile(ConfigFile("settings.txt"), FormatSettings(kept.settings), why);
}

}  // namespace

void LoadKeptSettings() {
    kept = KeptState{};
    kept.folder = SettingsFolder();
    const Found found = ReadSettings(kept.settings);
    kept.mayWrite = found != Found::Unusable;
    const std::string oldMute = ConfigFile("mute");
    bool muted = false;
    if (kept.mayWrite && ReadOldMuteFile(oldMute, muted)) {
        kept.settings.muted = muted;
        std::string why;
        if (WriteSettings(why)) {
            std::remove(oldMute.c_str());
        } else {
            platform::ReportLine("cannot keep the settings: " + why);
        }
    }
}

Settings& KeptSettings() {
    return kept.settings;
}

void StoreKeptSettings() {
    if (!kept.mayWrite) {
        return;  // a file to leave alone
    }
    std::string why;
    if (!WriteSettings(why)) {
        platform::ReportLine("cannot keep the settings: " + why);
    }
}

}  // namespace sdl
