// Code page 932 decoding of every path and text the game passes, and the
// encoding the tests and tools speak to it with.
#include "platform/common/text_encoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// True when the text is well-formed UTF-8 (no overlong forms, surrogates or
// code points beyond U+10FFFF).
bool ValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int more = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(more) >= text.size()) {
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            const auto trail = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((trail & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (trail & 0x3F);
        }
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // Any bytes decode to well-formed UTF-8, the path the same with '/' for '\'.
    const std::string text = platform::DecodeCp932(input);
    Check(ValidUtf8(text));
    std::string path = platform::DecodeGamePath(input);
    Check(path.size() == text.size() && path.find('\\') == std::string::npos);
    for (std::size_t i = 0; i < text.size(); ++i) {
        Check(path[i] == (text[i] == '\\' ? '/' : text[i]));
    }

    // What was decoded encodes back to text that decodes to the same, each
    // undecodable byte's replacement character becoming '?'.
    std::string expected;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "\xEF\xBF\xBD") == 0) {
            expected += '?';
            i += 2;
        } else {
            expected += text[i];
        }
    }
    Check(platform::DecodeCp932(platform::EncodeCp932(text)) == expected);

    // Any bytes taken as UTF-8 encode to CP932 that decodes cleanly.
    const std::string encoded = platform::EncodeCp932(input);
    Check(platform::DecodeCp932(encoded).find("\xEF\xBF\xBD") == std::string::npos);
    return 0;
}
