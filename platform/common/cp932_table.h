// Code page 932 as tables, for the builds whose C library has no iconv that
// knows it (text_encoding_table.cpp). The tables are made at build time
// from glibc's iconv by cp932_table.py, and a test of the Linux build holds
// them against iconv over every code.
#ifndef NIKU_PLATFORM_COMMON_CP932_TABLE_H
#define NIKU_PLATFORM_COMMON_CP932_TABLE_H

#include <cstddef>
#include <cstdint>

namespace platform::cp932 {

// A single byte that is no character by itself, and one that leads a pair.
constexpr char16_t NoCharacter = 0xFFFF;
constexpr char16_t LeadByte = 0xFFFE;

// The lead bytes of pairs, 0x81-0x9F and 0xE0-0xFC, as rows 0-59.
constexpr int LeadCount = 60;
// The trail bytes of pairs, 0x40-0xFC, as columns 0-188.
constexpr int TrailFirst = 0x40;
constexpr int TrailLast = 0xFC;
constexpr int TrailCount = TrailLast - TrailFirst + 1;

// The row of a lead byte, or -1 for a byte that leads no pair.
constexpr int LeadRow(unsigned char byte) {
    return byte >= 0x81 && byte <= 0x9F ? byte - 0x81 : byte >= 0xE0 && byte <= 0xFC ? byte - 0xE0 + 31 : -1;
}

// The character of each byte alone: a code point, NoCharacter or LeadByte.
extern const char16_t SingleByte[256];
// The character of each pair by lead row and trail column, or NoCharacter.
extern const char16_t DoubleByte[LeadCount][TrailCount];
// Every code point CP932 encodes (ascending) and its code: one byte below
// 0x100, else lead byte << 8 | trail byte.
extern const std::size_t EncodedCount;
extern const char16_t EncodedFrom[];
extern const std::uint16_t EncodedTo[];

}  // namespace platform::cp932

#endif
