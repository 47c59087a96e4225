// The per-user folders of the freedesktop.org base-directory rules, for what
// the platform keeps between runs (settings, the best weight of an installed
// game). Shared by both backends.
#ifndef NIKU_PLATFORM_COMMON_FOLDERS_H
#define NIKU_PLATFORM_COMMON_FOLDERS_H

#include <string>

namespace platform {

// $XDG_CONFIG_HOME/niku-matsuri, or ~/.config/niku-matsuri when that is unset
// or not absolute; empty when neither it nor HOME gives a place.
std::string ConfigFolder();

// $XDG_DATA_HOME/niku-matsuri, or ~/.local/share/niku-matsuri, by the same rules.
std::string DataFolder();

// $XDG_STATE_HOME/niku-matsuri, or ~/.local/state/niku-matsuri, by the same rules.
std::string StateFolder();

// Makes the folder and any missing parents (mode 0700 for the ones it makes);
// false with the reason when it cannot.
bool MakeFolders(const std::string& folder, std::string& why);

}  // namespace platform

#endif
