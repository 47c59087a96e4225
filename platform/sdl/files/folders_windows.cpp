// Where the game's files are on Windows. The game is a folder the player
// unpacks anywhere: niku-matsuri.exe beside 素材\, 音楽\ and fonts\. Its
// pictures and sounds come from the working folder when that holds them (as
// on Linux), else from the program's own folder, so the game starts the
// same from a shortcut, a command prompt in another folder or a double
// click. What it keeps (hiscore.txt, settings.txt) goes beside them when the
// player may write there (a portable folder); in a folder such as Program
// Files, which only an administrator may change, it goes to
// %APPDATA%\niku-matsuri instead, made when first needed. The game runs in
// the folder its files are kept in.
//
// Every name goes through the wide-character calls: the narrow ones would
// spell 素材 in the system's ANSI code page, which on most machines outside
// Japan has no such characters.
#include "platform/sdl/files/files.h"

#include <windows.h>

#include "platform/common/folders.h"
#include "platform/common/report.h"
#include "platform/common/wide_windows.h"

namespace sdl {
namespace {

// The folder the game's relative picture and sound paths resolve against;
// empty for the working folder.
std::string contentRoot;

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether the folder ("" for the working folder) holds both content folders.
bool HoldsContent(const std::wstring& folder) {
    const std::wstring prefix = folder.empty() ? std::wstring() : folder + L"\\";
    return IsFolder(prefix + L"素材") && IsFolder(prefix + L"音楽");
}

std::wstring WorkingFolder() {
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(length, L'\0');
    const DWORD written = GetCurrentDirectoryW(length, folder.data());
    folder.resize(written < length ? written : 0);
    return folder;
}

// The folder of niku-matsuri.exe.
std::wstring ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

// True when a new file can be made in the folder: one is made there and
// deleted again as it is closed.
bool FolderWritable(const std::wstring& folder) {
    const std::wstring probe = folder + L"\\.niku-matsuri-write-" + std::to_wstring(GetCurrentProcessId());
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

bool IsAbsolute(const std::string& path) {
    return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

}  // namespace

bool ChooseGameFolders(std::string& reason) {
    contentRoot.clear();
    const std::wstring working = WorkingFolder();
    std::wstring game = working;
    if (!HoldsContent(game)) {
        game = ProgramFolder();
        if (game.empty() || !HoldsContent(game)) {
            reason = "cannot start: the pictures and sounds (素材\\ and 音楽\\) are neither in the working folder " +
                     platform::Narrow(working) + " nor beside the program in " +
                     (game.empty() ? std::string("its folder") : platform::Narrow(game));
            return false;
        }
    }
    std::wstring kept = game;
    if (!FolderWritable(game)) {
        const std::string data = platform::DataFolder();
        std::string why;
        if (!platform::MakeFolders(data, why)) {
            reason = "cannot start: no folder for the best weight: " + why;
            return false;
        }
        platform::ReportLine("the game folder " + platform::Narrow(game) +
                             " cannot be written: the best weight is kept in " + data);
        kept = platform::Widen(data);
        contentRoot = platform::Narrow(game);
    }
    if (kept != working && !SetCurrentDirectoryW(kept.c_str())) {
        reason = "cannot start: cannot enter " + platform::Narrow(kept) + ": " + platform::ErrorText(GetLastError());
        contentRoot.clear();
        return false;
    }
    return true;
}

std::string ContentFile(const std::string& relative) {
    if (contentRoot.empty() || IsAbsolute(relative)) {
        return relative;
    }
    return contentRoot + "\\" + relative;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesW(platform::Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace sdl
