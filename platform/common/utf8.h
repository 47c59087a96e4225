// UTF-8 read and written one code point at a time, for the code page 932
// tables and the text drawing.
#ifndef NIKU_PLATFORM_COMMON_UTF8_H
#define NIKU_PLATFORM_COMMON_UTF8_H

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Appends the code point's UTF-8 bytes.
inline void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    constexpr unsigned char Lead[] = {0, 0xC0, 0xE0, 0xF0};  // by the continuation bytes after it
    const int more = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    out.push_back(static_cast<char>(Lead[more] | (c >> (6 * more))));
    for (int i = more - 1; i >= 0; --i) {
        out.push_back(static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F)));
    }
}

// The code point of the well-formed UTF-8 sequence at text[at] and its
// length, or a length of 0 when the sequence is broken (overlong, a
// surrogate, beyond U+10FFFF, cut short, or a byte that starts none).
inline std::size_t ReadUtf8(std::string_view text, std::size_t at, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC0 && lead < 0xE0) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto trail = static_cast<unsigned char>(text[at + k]);
        if ((trail & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (trail & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
        return 0;
    }
    return length;
}

}  // namespace platform

#endif
