// Where the game's files are on Linux: the choice of the game's folders at
// start-up (a portable folder, or an installed tree and the XDG data
// folder), and whether a file exists.
#include "platform/sdl/files/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/common/folders.h"
#include "platform/common/report.h"

namespace sdl {
namespace {

// The folder the game's relative picture and sound paths resolve against;
// empty for the working folder.
std::string contentRoot;

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether the folder ("" for the working folder) holds both content folders.
bool HoldsContent(const std::string& folder) {
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    return IsFolder(prefix + "素材") && IsFolder(prefix + "音楽");
}

std::string WorkingFolder() {
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    return error ? std::string(".") : working.string();
}

// <folder of the executable>/../share/niku-matsuri: where an installed tree
// keeps the content, wherever the tree was moved.
std::string InstalledContentRoot() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return (executable.parent_path() / ".." / "share" / "niku-matsuri").lexically_normal().string();
}

}  // namespace

bool ChooseGameFolders() {
    contentRoot.clear();
    if (HoldsContent("")) {
        return true;
    }
    const std::string installed = InstalledContentRoot();
    if (installed.empty() || !HoldsContent(installed)) {
        platform::ReportLine("cannot start: the pictures and sounds (素材/ and 音楽/) are neither in the working folder " +
                             WorkingFolder() + " nor in " +
                             (installed.empty() ? std::string("a share/niku-matsuri beside the program") : installed));
        return false;
    }
    const std::string data = platform::DataFolder();
    std::string why;
    if (!platform::MakeFolders(data, why)) {
        platform::ReportLine("cannot start: no folder for the best weight: " + why);
        return false;
    }
    if (chdir(data.c_str()) != 0) {
        platform::ReportLine("cannot start: cannot enter " + data + ": " + std::strerror(errno));
        return false;
    }
    contentRoot = installed;
    return true;
}

std::string ContentFile(const std::string& relative) {
    if (contentRoot.empty() || (!relative.empty() && relative[0] == '/')) {
        return relative;
    }
    return contentRoot + "/" + relative;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

}  // namespace sdl
