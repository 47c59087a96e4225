// Code page 932 from tables (cp932_table.h), for the builds whose C library
// has no iconv that knows it: musl's (the browser) has only SHIFT_JIS, whose
// mapping of a few codes differs from CP932's; MinGW has no iconv at all.
// The results are iconv's to the byte, on Linux's glibc (held by a test
// over every code), including what becomes of bytes that are no CP932 and
// of UTF-8 that is broken or has no CP932 code.
#include "platform/common/text_encoding.h"

#include "platform/common/cp932_table.h"
#include "platform/common/utf8.h"

#include <algorithm>

namespace platform {
namespace {

constexpr char32_t Replacement = 0xFFFD;
// The tag characters (language tags), which glibc's iconv leaves out of
// whatever it encodes to.
constexpr char32_t TagFirst = 0xE0000;
constexpr char32_t TagLast = 0xE007F;

// The character of a pair, or NoCharacter.
char16_t PairCharacter(unsigned char lead, unsigned char trail) {
    const int row = cp932::LeadRow(lead);
    if (row < 0 || trail < cp932::TrailFirst || trail > cp932::TrailLast) {
        return cp932::NoCharacter;
    }
    return cp932::DoubleByte[row][trail - cp932::TrailFirst];
}

bool Continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// How much of the text a character that cannot be encoded takes, as the
// iconv-based encoder skips it: its first byte and the continuation bytes
// after it, four bytes at most.
std::size_t Skip(std::string_view text, std::size_t at) {
    std::size_t skip = 1;
    while (at + skip < text.size() && skip < 4 && Continuation(static_cast<unsigned char>(text[at + skip]))) {
        ++skip;
    }
    return skip;
}

// CP932's code for the code point, or -1 when it has none.
int Cp932Code(char32_t code) {
    if (code > 0xFFFF) {
        return -1;
    }
    const char16_t* begin = cp932::EncodedFrom;
    const char16_t* end = cp932::EncodedFrom + cp932::EncodedCount;
    const char16_t* found = std::lower_bound(begin, end, static_cast<char16_t>(code));
    if (found == end || *found != code) {
        return -1;
    }
    return cp932::EncodedTo[found - begin];
}

}  // namespace

std::string DecodeCp932(std::string_view cp932) {
    std::string out;
    DecodeCp932(cp932, out);
    return out;
}

void DecodeCp932(std::string_view cp932, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < cp932.size();) {
        const auto byte = static_cast<unsigned char>(cp932[i]);
        char16_t c = cp932::SingleByte[byte];
        std::size_t length = 1;
        if (c == cp932::LeadByte) {
            // A lead byte without a trail that makes a character is one bad
            // byte: what follows it is read afresh.
            c = i + 1 < cp932.size() ? PairCharacter(byte, static_cast<unsigned char>(cp932[i + 1]))
                                     : cp932::NoCharacter;
            length = c == cp932::NoCharacter ? 1 : 2;
        }
        AppendUtf8(out, c == cp932::NoCharacter ? Replacement : c);
        i += length;
    }
}

std::string EncodeCp932(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code = 0;
        const std::size_t length = ReadUtf8(utf8, i, code);
        if (length > 0 && code >= TagFirst && code <= TagLast) {
            i += length;  // dropped, as iconv drops it
            continue;
        }
        const int cp932 = length > 0 ? Cp932Code(code) : -1;
        if (cp932 < 0) {
            out.push_back('?');
            i += Skip(utf8, i);
            continue;
        }
        if (cp932 > 0xFF) {
            out.push_back(static_cast<char>(cp932 >> 8));
        }
        out.push_back(static_cast<char>(cp932 & 0xFF));
        i += length;
    }
    return out;
}

}  // namespace platform
