// Where the platform keeps what outlives a run.
#include "platform/common/folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// The base folder named by the variable when it is an absolute path (the
// rules say a relative one is to be ignored), else HOME's fallback below it.
std::string BaseFolder(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/" + fallbackUnderHome;
    }
    return {};
}

std::string GameFolderUnder(const std::string& base) {
    return base.empty() ? std::string() : base + "/niku-matsuri";
}

}  // namespace

std::string ConfigFolder() {
    return GameFolderUnder(BaseFolder("XDG_CONFIG_HOME", ".config"));
}

std::string DataFolder() {
    return GameFolderUnder(BaseFolder("XDG_DATA_HOME", ".local/share"));
}

std::string StateFolder() {
    return GameFolderUnder(BaseFolder("XDG_STATE_HOME", ".local/state"));
}

bool MakeFolders(const std::string& folder, std::string& why) {
    if (folder.empty()) {
        why = "no folder: neither the XDG variable nor HOME is set";
        return false;
    }
    // Each prefix ending before a '/', then the whole path.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            why = "cannot make " + part + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        why = folder + " is not a folder";
        return false;
    }
    return true;
}

}  // namespace platform
