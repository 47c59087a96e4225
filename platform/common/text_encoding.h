// Code page 932 (Shift_JIS) as the game speaks it, turned into the UTF-8 that
// fonts and the file system want. Shared by both backends.
#ifndef NIKU_PLATFORM_COMMON_TEXT_ENCODING_H
#define NIKU_PLATFORM_COMMON_TEXT_ENCODING_H

#include <string>
#include <string_view>

namespace platform {

// Decodes CP932 text to UTF-8. A byte sequence that is not CP932 becomes
// U+FFFD, so a broken string still draws something instead of nothing.
std::string DecodeCp932(std::string_view cp932);
// The same into `utf8`, whose buffer is reused (no allocation once it is long enough).
void DecodeCp932(std::string_view cp932, std::string& utf8);

// Decodes a game path ("素材\back.png") to a UTF-8 file-system path
// ("素材/back.png"). The backslash is turned into '/' only after decoding:
// 0x5C is also a trail byte of many CP932 characters (表 is 0x95 0x5C).
std::string DecodeGamePath(std::string_view cp932Path);

// Encodes UTF-8 as CP932, for tests and tools that speak to the game in its
// own encoding. Characters CP932 lacks become '?'.
std::string EncodeCp932(std::string_view utf8);

}  // namespace platform

#endif
