// Code page 932 through the C library's iconv (glibc's knows CP932), on
// Linux. Builds whose C library has no such iconv use text_encoding_table.cpp.
#include "platform/common/text_encoding.h"

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

// How many bytes a character that cannot be converted takes: one byte of
// CP932 (a broken lead byte may be followed by a good character), a whole
// UTF-8 sequence (its lead byte and the continuation bytes after it).
size_t Cp932Skip(const char* /*bad*/, size_t /*left*/) {
    return 1;
}

size_t Utf8Skip(const char* bad, size_t left) {
    size_t skip = 1;
    while (skip < left && skip < 4 && (static_cast<unsigned char>(bad[skip]) & 0xC0) == 0x80) {
        ++skip;
    }
    return skip;
}

// A converter opened once for each thread that converts (opening one costs
// more than converting a line of text), closed as the thread ends.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (Opened()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Opened() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return cd_; }

private:
    iconv_t cd_;
};

// Runs iconv over the whole input. Input it cannot convert is replaced by the
// given text, one bad character (as skip measures it) at a time, so that
// conversion always ends.
void Convert(const Converter& converter, std::string_view input, std::string_view replacement,
             size_t (*skip)(const char*, size_t), std::string& output) {
    output.clear();
    if (!converter.Opened()) {
        return;
    }
    iconv_t cd = converter.Get();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // from the initial state
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<size_t>(out - buffer));
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            // EILSEQ or EINVAL: skip the bad character.
            output.append(replacement);
            const size_t bad = skip(in, inLeft);
            in += bad;
            inLeft -= bad;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
}

}  // namespace

std::string DecodeCp932(std::string_view cp932) {
    std::string utf8;
    DecodeCp932(cp932, utf8);
    return utf8;
}

void DecodeCp932(std::string_view cp932, std::string& utf8) {
    thread_local const Converter decoder("UTF-8", "CP932");
    Convert(decoder, cp932, "\xEF\xBF\xBD", Cp932Skip, utf8);
}

std::string EncodeCp932(std::string_view utf8) {
    thread_local const Converter encoder("CP932", "UTF-8");
    std::string cp932;
    Convert(encoder, utf8, "?", Utf8Skip, cp932);
    return cp932;
}

}  // namespace platform
