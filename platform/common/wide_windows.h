// Windows speaks UTF-16 in its wide-character calls (the ones whose names
// end in W); the platform keeps every path and message in UTF-8. These turn
// one into the other, so that 素材 and 音楽 open whatever the system's ANSI
// code page is, and say in words what a failed call's error code means.
// Windows only.
#ifndef NIKU_PLATFORM_COMMON_WIDE_WINDOWS_H
#define NIKU_PLATFORM_COMMON_WIDE_WINDOWS_H

#include <string>

namespace platform {

// UTF-8 to UTF-16; broken UTF-8 becomes U+FFFD.
std::wstring Widen(const std::string& utf8);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Narrow(const std::wstring& wide);

// The system's words for an error code (GetLastError's), in UTF-8, without
// the line break the system ends them with.
std::string ErrorText(unsigned long error);

}  // namespace platform

#endif
