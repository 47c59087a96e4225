// The single-instance lock on Windows: a named mutex, which the system
// keeps for as long as a process holds a handle to it and drops when that
// process ends, however it ends, so a crash leaves no stale lock. Its name
// is in the session's own namespace (Local\), so another user signed in on
// the same machine plays a copy of their own.
//
// $NIKU_MATSURI_LOCK, when set, gives the lock another name (tests give each
// run one of its own); on Linux it names the lock file.
#include "platform/sdl/files/files.h"

#include <windows.h>

#include <cstdlib>

#include "platform/common/wide_windows.h"

namespace sdl {
namespace {

// The mutex while it is held, or null.
HANDLE held = nullptr;

// The mutex's name: a backslash ends the namespace part, so none may follow.
std::wstring MutexName() {
    std::wstring name = L"Local\\niku-matsuri";
    if (const char* other = std::getenv("NIKU_MATSURI_LOCK"); other != nullptr && *other != '\0') {
        std::wstring suffix = platform::Widen(other);
        for (wchar_t& c : suffix) {
            if (c == L'\\') {
                c = L'/';
            }
        }
        name += L"-" + suffix;
    }
    return name;
}

}  // namespace

bool AcquireInstanceLock(std::string& reason, bool& anotherCopy) {
    anotherCopy = false;
    if (held != nullptr) {
        return true;
    }
    const std::wstring name = MutexName();
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex == nullptr) {
        reason = "cannot make the lock " + platform::Narrow(name) + ": " + platform::ErrorText(GetLastError());
        return false;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        anotherCopy = true;
        reason = "another copy of the game is already running (lock " + platform::Narrow(name) + ")";
        return false;
    }
    held = mutex;
    return true;
}

void ReleaseInstanceLock() {
    if (held != nullptr) {
        CloseHandle(held);
        held = nullptr;
    }
}

}  // namespace sdl
