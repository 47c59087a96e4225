#include "platform/common/text_encoding.h"

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

// Runs iconv over the whole input. Undecodable input is replaced by the given
// text, one byte at a time, so that conversion always ends.
std::string Convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement) {
    std::string output;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return output;
    }
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<size_t>(out - buffer));
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            // EILSEQ or EINVAL: skip one byte of the bad sequence.
            output.append(replacement);
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return output;
}

}  // namespace

std::string DecodeCp932(std::string_view cp932) {
    return Convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD");
}

std::string DecodeGamePath(std::string_view cp932Path) {
    std::string path = DecodeCp932(cp932Path);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

std::string EncodeCp932(std::string_view utf8) {
    return Convert("CP932", "UTF-8", utf8, "?");
}

}  // namespace platform
