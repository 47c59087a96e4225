// Where the game's files are on Linux, chosen once at start-up:
//   - a working folder that holds 素材/ and 音楽/ is the game's folder (a
//     portable folder);
//   - else the program's own folder when it holds them (a game folder
//     started from elsewhere: a file manager, a path typed in a terminal);
//   - else the installed tree, ../share/niku-matsuri beside the program.
// The game runs in the folder its best weight is kept in: a game folder the
// player may write, else (an installed tree, a read-only game folder) the
// per-user data folder $XDG_DATA_HOME/niku-matsuri, made when missing. A
// read-only game folder says so in one line on stderr, naming the folder
// the best weight goes to; its own hiscore.txt is copied there the first
// time, so that the record it holds is not lost.
#include "platform/sdl/files/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/common/file_replace.h"
#include "platform/common/folders.h"
#include "platform/common/report.h"
#include "platform/common/small_file.h"

namespace sdl {
namespace {

// The folder the game's relative picture and sound paths resolve against;
// empty for the working folder.
std::string contentRoot;

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether the folder holds both content folders.
bool HoldsContent(const std::string& folder) {
    return IsFolder(folder + "/素材") && IsFolder(folder + "/音楽");
}

std::string WorkingFolder() {
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    return error ? std::string(".") : working.string();
}

// The folder niku-matsuri runs from; empty when /proc does not say.
std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}

// Whether new files can be made in the folder (and old ones replaced).
bool FolderWritable(const std::string& folder) {
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

// The largest hiscore.txt worth copying: a number and some blanks.
constexpr std::size_t MaxCopiedRecordBytes = 64;

// The best weight of a read-only game folder, copied into the data folder
// the first time the game keeps it there.
void CopyRecordOnce(const std::string& gameFolder, const std::string& dataFolder) {
    std::string text;
    std::string why;
    if (platform::ReadSmallFile(dataFolder + "/hiscore.txt", 0, text, why) != platform::SmallFileFound::Missing) {
        return;  // the data folder has its own
    }
    if (platform::ReadSmallFile(gameFolder + "/hiscore.txt", MaxCopiedRecordBytes, text, why) !=
            platform::SmallFileFound::Read ||
        text.size() > MaxCopiedRecordBytes) {
        return;
    }
    if (!platform::ReplaceFile(dataFolder + "/hiscore.txt", text, why)) {
        platform::ReportLine("cannot copy the best weight to " + dataFolder + ": " + why);
    }
}

bool Enter(const std::string& folder, std::string& reason) {
    if (chdir(folder.c_str()) != 0) {
        reason = "cannot start: cannot enter " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool ChooseGameFolders(std::string& reason) {
    contentRoot.clear();
    const std::string working = WorkingFolder();
    const std::string program = ProgramFolder();
    std::string game;
    if (HoldsContent(working)) {
        game = working;
    } else if (!program.empty() && HoldsContent(program)) {
        game = program;
    }
    if (!game.empty()) {
        if (FolderWritable(game)) {
            return game == working || Enter(game, reason);
        }
        const std::string data = platform::DataFolder();
        std::string why;
        if (!platform::MakeFolders(data, why)) {
            // Played as it is: a new record says at once that it was not kept.
            platform::ReportLine("the game folder " + game + " cannot be written and there is no folder for " +
                                 "the best weight (" + why + "): a new record will not be kept");
            return game == working || Enter(game, reason);
        }
        platform::ReportLine("the game folder " + game + " cannot be written: the best weight is kept in " + data);
        CopyRecordOnce(game, data);
        contentRoot = game;
        if (!Enter(data, reason)) {
            contentRoot.clear();
            return false;
        }
        return true;
    }
    const std::string installed =
        program.empty() ? std::string()
                        : (std::filesystem::path(program) / ".." / "share" / "niku-matsuri").lexically_normal().string();
    if (installed.empty() || !HoldsContent(installed)) {
        reason = "cannot start: the pictures and sounds (素材/ and 音楽/) are neither in the working folder " +
                 working + " nor beside the program in " + (program.empty() ? std::string("its folder") : program) +
                 " nor in " + (installed.empty() ? std::string("a share/niku-matsuri beside it") : installed);
        return false;
    }
    const std::string data = platform::DataFolder();
    std::string why;
    if (!platform::MakeFolders(data, why)) {
        reason = "cannot start: no folder for the best weight: " + why;
        return false;
    }
    if (!Enter(data, reason)) {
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
