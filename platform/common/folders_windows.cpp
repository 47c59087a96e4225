// Where the platform keeps what outlives a run, on Windows. There are no XDG
// folders here; a game keeps its files beside itself when it may (a
// portable folder, unpacked wherever the player likes), else in the user's
// roaming application data, %APPDATA%\niku-matsuri. The SDL backend makes
// that choice at start-up and enters the folder chosen
// (platform/sdl/files/folders_windows.cpp), so the settings are kept in the
// working folder, beside hiscore.txt, wherever that is.
#include "platform/common/folders.h"

#include <windows.h>
#include <shlobj.h>

#include <cwchar>

#include "platform/common/wide_windows.h"

namespace platform {
namespace {

// %APPDATA% as the shell knows it, else as the environment says.
std::wstring RoamingAppData() {
    std::wstring folder;
    wchar_t* known = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known)) && known != nullptr) {
        folder = known;
    }
    CoTaskMemFree(known);
    if (folder.empty()) {
        if (const wchar_t* variable = _wgetenv(L"APPDATA"); variable != nullptr) {
            folder = variable;
        }
    }
    return folder;
}

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// Where the folders to make begin: after "C:\" or "\\server\share\", whose
// parts cannot be made.
std::size_t FirstMadePart(const std::wstring& path) {
    if (path.size() >= 3 && path[1] == L':' && IsSeparator(path[2])) {
        return 3;
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        std::size_t at = 2;
        for (int parts = 0; parts < 2 && at < path.size(); ++parts) {
            while (at < path.size() && !IsSeparator(path[at])) {
                ++at;
            }
            ++at;
        }
        return at;
    }
    return 0;
}

}  // namespace

std::string ConfigFolder() {
    // The folder the game runs in: its own, or DataFolder's (see above).
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(length, L'\0');
    const DWORD written = GetCurrentDirectoryW(length, folder.data());
    if (written == 0 || written >= length) {
        return {};
    }
    folder.resize(written);
    return Narrow(folder);
}

std::string DataFolder() {
    const std::wstring base = RoamingAppData();
    return base.empty() ? std::string() : Narrow(base) + "\\niku-matsuri";
}

std::string StateFolder() {
    return DataFolder();
}

bool MakeFolders(const std::string& folder, std::string& why) {
    if (folder.empty()) {
        why = "no folder: the system names no application data folder (APPDATA)";
        return false;
    }
    const std::wstring wide = Widen(folder);
    // Each prefix ending before a separator, then the whole path.
    for (std::size_t at = FirstMadePart(wide); at <= wide.size(); ++at) {
        if (at < wide.size() && !IsSeparator(wide[at])) {
            continue;
        }
        const std::wstring part = wide.substr(0, at);
        if (part.empty() || IsSeparator(part.back())) {
            continue;
        }
        if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            why = "cannot make " + Narrow(part) + ": " + ErrorText(GetLastError());
            return false;
        }
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        why = folder + " is not a folder";
        return false;
    }
    return true;
}

}  // namespace platform
