// Replacing a file whole on Windows, the careful way as this system offers
// it: the new contents go to a temporary file of a unique name beside the
// old one (made with CREATE_NEW, so never someone else's), reach the disk
// (FlushFileBuffers), and take the old file's name in one step with a
// replacing rename that returns only once the rename itself is on the disk
// (MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).
// Every name goes through the wide-character calls, so the path may hold
// any character whatever the system's code page.
//
// A symbolic link in the file's place is followed (the file it names gets
// the contents, the link stays), a read-only file or one the user may not
// write is left alone, and the new file keeps the old one's hidden and
// system marks; its permissions are those the folder gives a new file, as
// for any file saved there.
#include "platform/common/file_replace.h"

#include <windows.h>
// windows.h names its own ReplaceFile (a macro for ReplaceFileW); ours is
// the one declared in file_replace.h.
#undef ReplaceFile

#include <algorithm>
#include <string>

#include "platform/common/file_stored.h"
#include "platform/common/report.h"
#include "platform/common/text_encoding.h"
#include "platform/common/wide_windows.h"
#include "platform/platform.h"

namespace platform {
namespace {

// Tries at a unique temporary name before giving up.
constexpr int NameAttempts = 100;
// The old file's marks that the new one keeps.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring(L".") : path.substr(0, separator);
}

std::wstring NameOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

std::string Failure(const std::string& what) {
    return what + ": " + ErrorText(GetLastError());
}

// The file a link in the path's place names, as the system resolves it; a
// path that is no link is its own answer.
bool ResolveLink(const std::wstring& path, DWORD attributes, std::wstring& resolved, std::string& why) {
    resolved = path;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return true;
    }
    HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        why = Failure("cannot follow the link " + Narrow(path));
        return false;
    }
    std::wstring target(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), 0);
    if (length >= target.size()) {
        target.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), 0);
    }
    CloseHandle(file);
    if (length == 0 || length >= target.size()) {
        why = Failure("cannot follow the link " + Narrow(path));
        return false;
    }
    target.resize(length);
    // "\\?\C:\..." as a plain "C:\...", so that messages read as usual.
    if (target.rfind(L"\\\\?\\", 0) == 0 && target.size() > 6 && target[5] == L':') {
        target.erase(0, 4);
    }
    resolved = target;
    return true;
}

// True when the user may write the existing file: it is not marked
// read-only and its permissions let it be opened for writing (opened and
// closed again, nothing written).
bool MayWrite(const std::wstring& path, DWORD attributes, std::string& why) {
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        why = "may not write it: it is marked read-only";
        return false;
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        why = Failure("may not write it");
        return false;
    }
    CloseHandle(file);
    return true;
}

// A new file of a unique name beside the target, opened for writing.
HANDLE MakeTemporary(const std::wstring& target, DWORD attributes, std::wstring& temporary, std::string& why) {
    const std::wstring stem = FolderOf(target) + L"\\." + NameOf(target) + L".";
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    unsigned long long seed = static_cast<unsigned long long>(counter.QuadPart) ^
                              (static_cast<unsigned long long>(GetCurrentProcessId()) << 32);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        wchar_t suffix[8];
        swprintf(suffix, 8, L"%06llx", (seed >> 40) & 0xFFFFFF);
        temporary = stem + suffix;
        HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            return file;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    why = Failure("cannot make a temporary file in " + Narrow(FolderOf(target)));
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, contents.data() + done, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::string& contents, std::string& why) {
    const std::wstring named = Widen(path);
    std::wstring target;
    if (!ResolveLink(named, GetFileAttributesW(named.c_str()), target, why)) {
        return false;
    }
    // Named in what goes wrong only when a link led elsewhere.
    const std::string prefix = target == named ? "" : Narrow(target) + ": ";
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND) {
        why = Failure(prefix + "cannot look at it");
        return false;
    }
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        why = prefix + "not a plain file";
        return false;
    }
    if (exists && !MayWrite(target, attributes, why)) {
        why = prefix + why;
        return false;
    }
    const DWORD kept = exists ? attributes & KeptAttributes : 0;
    std::wstring temporary;
    HANDLE file = MakeTemporary(target, kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, temporary, why);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool done = WriteAll(file, contents);
    if (!done) {
        why = Failure("cannot write " + Narrow(temporary));
    }
    // On the disk before the rename: a power cut leaves the old file or the
    // new one, never an empty one.
    if (done && !FlushFileBuffers(file)) {
        why = Failure("cannot flush " + Narrow(temporary));
        done = false;
    }
    CloseHandle(file);
    if (done && !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        why = Failure("cannot rename " + Narrow(temporary) + " to " + Narrow(target));
        done = false;
    }
    if (!done) {
        DeleteFileW(temporary.c_str());  // ours alone: its name was made for this store
        return false;
    }
    FileStored(Narrow(target));
    return true;
}

}  // namespace platform

int ReplaceFileContents(const char* path, const char* text) {
    if (path == nullptr || text == nullptr) {
        return -1;
    }
    const std::string decoded = platform::DecodeGamePath(path);
    std::string why;
    if (!platform::ReplaceFile(decoded, text, why)) {
        // The whole path, so that the player can find the file.
        const std::wstring wide = platform::Widen(decoded);
        std::wstring whole(MAX_PATH, L'\0');
        DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(whole.size()), whole.data(), nullptr);
        if (length >= whole.size()) {
            whole.resize(length + 1);
            length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(whole.size()), whole.data(), nullptr);
        }
        whole.resize(length < whole.size() ? length : 0);
        const std::string shown = (whole.empty() ? decoded : platform::Narrow(whole));
        platform::ReportLine("cannot store " + shown + ": " + why);
        platform::NoteUnkeptFile({shown, text, why});
        return -1;
    }
    platform::ForgetUnkeptFile();
    return 0;
}
