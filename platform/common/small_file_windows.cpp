// Reading a small file on Windows: opened by its wide-character name, a disk
// file only (a device name such as CON or a pipe in its place is refused,
// never read), bounded.
#include "platform/common/small_file.h"

#include <windows.h>

#include "platform/common/wide_windows.h"

namespace platform {
namespace {

// True when something other than a folder stands on the path to the file:
// Windows says only that the path was not found.
bool PathBlockedByFile(const std::wstring& path) {
    std::wstring folder = path;
    for (;;) {
        const std::size_t separator = folder.find_last_of(L"\\/");
        if (separator == std::wstring::npos || separator == 0) {
            return false;
        }
        folder.resize(separator);
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        }
    }
}

}  // namespace

SmallFileFound ReadSmallFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& why) {
    text.clear();
    const std::wstring wide = Widen(path);
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {
            return SmallFileFound::Missing;
        }
        if (error == ERROR_PATH_NOT_FOUND) {
            if (PathBlockedByFile(wide)) {
                why = "a file stands where a folder of its path should be";
                return SmallFileFound::PathBlocked;
            }
            return SmallFileFound::Missing;
        }
        // A folder is refused as access denied: say what it is instead.
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        why = folder ? "not a plain file" : ErrorText(error);
        return SmallFileFound::Unusable;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        why = "not a plain file";
    } else {
        char buffer[1024];
        DWORD count = 0;
        BOOL read = TRUE;
        while (text.size() <= maxBytes && (read = ReadFile(file, buffer, sizeof buffer, &count, nullptr)) && count > 0) {
            text.append(buffer, count);
        }
        if (!read) {
            why = ErrorText(GetLastError());
        }
    }
    CloseHandle(file);
    if (!why.empty()) {
        text.clear();
        return SmallFileFound::Unusable;
    }
    if (text.size() > maxBytes + 1) {
        text.resize(maxBytes + 1);
    }
    return SmallFileFound::Read;
}

}  // namespace platform
