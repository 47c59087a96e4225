// The code page 932 tables (platform/common/text_encoding_table.cpp), which
// the builds without a CP932 iconv use, held against glibc's iconv, which
// the Linux build uses: every single byte, every pair of bytes, every code
// point, and UTF-8 that is broken in each way there is, must come out the
// same, byte for byte, as the iconv-based conversion gives it (its rules
// for what it cannot convert restated here: one U+FFFD a bad CP932 byte,
// one '?' a bad UTF-8 sequence with its continuation bytes).
#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/common/text_encoding.h"

namespace {

// A conversion by glibc's iconv, with the same handling of what cannot be
// converted as platform/common/text_encoding.cpp.
class Iconv {
public:
    Iconv(const char* to, const char* from, std::string replacement, bool utf8Input)
        : cd_(iconv_open(to, from)), replacement_(std::move(replacement)), utf8Input_(utf8Input) {}
    ~Iconv() {
        if (Open()) {
            iconv_close(cd_);
        }
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::string operator()(std::string_view input) {
        std::string output;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char buffer[256];
        while (inLeft > 0) {
            char* out = buffer;
            size_t outLeft = sizeof buffer;
            const size_t result = iconv(cd_, &in, &inLeft, &out, &outLeft);
            output.append(buffer, static_cast<size_t>(out - buffer));
            if (result == static_cast<size_t>(-1) && errno != E2BIG) {
                output += replacement_;
                size_t skip = 1;
                while (utf8Input_ && skip < inLeft && skip < 4 && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) {
                    ++skip;
                }
                in += skip;
                inLeft -= skip;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return output;
    }

private:
    iconv_t cd_;
    std::string replacement_;
    bool utf8Input_;
};

std::string Hex(std::string_view bytes) {
    std::string out;
    char piece[4];
    for (unsigned char byte : bytes) {
        std::snprintf(piece, sizeof piece, "%02X ", byte);
        out += piece;
    }
    return out;
}

std::string Utf8Of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

TEST(Cp932Table, DecodesEveryByteAndEveryPairAsIconvDoes) {
    Iconv decode("UTF-8", "CP932", "\xEF\xBF\xBD", false);
    ASSERT_TRUE(decode.Open());
    int mismatches = 0;
    auto compare = [&](const std::string& bytes) {
        const std::string want = decode(bytes);
        const std::string got = platform::DecodeCp932(bytes);
        if (got != want && ++mismatches <= 20) {
            ADD_FAILURE() << "bytes " << Hex(bytes) << ": table gives " << Hex(got) << ", iconv " << Hex(want);
        }
    };
    for (int first = 0; first < 256; ++first) {
        compare(std::string(1, static_cast<char>(first)));
        for (int second = 0; second < 256; ++second) {
            compare(std::string{static_cast<char>(first), static_cast<char>(second)});
        }
    }
    // A pair cut short inside a text, a lead byte at the end, and a lead
    // byte before a good pair: each bad byte is one U+FFFD and no more.
    for (const char* bytes : {"\x81\x81\x40", "A\x81", "\x85\x40\x82\xA0", "\xFD\x82\xA0\xFF", "\x82\xA0\x81"}) {
        compare(bytes);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Cp932Table, EncodesEveryCodePointAsIconvDoes) {
    Iconv encode("CP932", "UTF-8", "?", true);
    ASSERT_TRUE(encode.Open());
    int mismatches = 0;
    int encoded = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c < 0xE000) {
            continue;
        }
        const std::string text = Utf8Of(c);
        const std::string want = encode(text);
        const std::string got = platform::EncodeCp932(text);
        encoded += want != "?" ? 1 : 0;
        if (got != want && ++mismatches <= 20) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << ": table gives " << Hex(got) << ", iconv "
                          << Hex(want);
        }
    }
    EXPECT_EQ(mismatches, 0);
    // CP932 has its seven thousand-odd characters, and the user-defined
    // rows: a table that lost a part of them would show here.
    EXPECT_GT(encoded, 9000);
}

TEST(Cp932Table, EncodesBrokenUtf8AsIconvDoes) {
    Iconv encode("CP932", "UTF-8", "?", true);
    ASSERT_TRUE(encode.Open());
    const char* const cases[] = {
        "\x80",                  // a continuation byte alone
        "A\x80\x80\x80\x80" "B", // several: each run of up to three after a bad byte goes with it
        "\xC0\x80",              // overlong NUL
        "\xC1\xBF",              // overlong
        "\xE0\x80\xAF",          // overlong '/'
        "\xF0\x82\x82\xAC",      // overlong euro sign
        "\xED\xA0\x80",          // a surrogate
        "\xF4\x90\x80\x80",      // beyond U+10FFFF
        "\xF5\x80\x80\x80",      // a lead byte no sequence has
        "\xF8\x88\x80\x80\x80",  // five bytes
        "\xFE\xFF",              // never in UTF-8
        "\xE3\x81",              // cut short at the end
        "\xE3\x81" "A",          // cut short before a letter
        "\xE3\x81\xE3\x81\x82",  // cut short before a good character
        "\xE2\x82\xAC\x80",      // a character CP932 lacks (the euro sign), then a stray continuation
        "\xF0\x9F\x8D\x96!",     // beyond 16 bits
        "\xEF\xBD\x9E\xE3\x80\x9C",  // the fullwidth tilde and the wave dash
    };
    for (const char* text : cases) {
        SCOPED_TRACE(Hex(text));
        EXPECT_EQ(Hex(platform::EncodeCp932(text)), Hex(encode(text)));
    }
}

TEST(Cp932Table, GamePathsDecodeWithTheirBackslashesOnly) {
    // 表 is 0x95 0x5C: its trail byte is the backslash's, and stays part of it.
    EXPECT_EQ(platform::DecodeGamePath("\x91\x66\x8D\xDE\\\x95\x5C.png"), "素材/表.png");
    EXPECT_EQ(platform::EncodeCp932("音楽\\x.mp3"), "\x89\xB9\x8A\x79\\x.mp3");
}

}  // namespace
