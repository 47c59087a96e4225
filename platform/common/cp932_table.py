#!/usr/bin/python3
"""Writes the code page 932 tables of cp932_table.h as a C++ source, taken
from the C library's iconv (glibc's CP932) on the machine that builds.

    cp932_table.py OUTPUT.cpp

The builds that have no iconv of their own that knows CP932 (musl's, in the
browser build, has only SHIFT_JIS, which decodes 0x8160 to U+301C where
CP932 gives U+FF5E; MinGW has no iconv at all) decode and encode the game's
strings with these tables instead, so every build reads the game's bytes as
the Linux build does. A test of the Linux build holds the tables against
iconv over every code.

Decoding: each single byte, and each pair of a lead byte (0x81-0x9F,
0xE0-0xFC) and a trail byte (0x40-0xFC), as iconv decodes it alone.
Encoding: every code point iconv encodes, with the bytes it gives; where
several codes decode to one character (the NEC and IBM rows), iconv's
choice is the one kept.
"""

import ctypes
import ctypes.util
import os
import sys

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAIL_FIRST, TRAIL_LAST = 0x40, 0xFC
NONE = 0xFFFF   # no character
LEAD = 0xFFFE   # a single byte that starts a pair


class Iconv:
    """One conversion of glibc's iconv, called through ctypes."""

    def __init__(self, to, frm):
        self.libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.libc.iconv_open.restype = ctypes.c_void_p
        self.libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self.libc.iconv.restype = ctypes.c_size_t
        self.libc.iconv.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p] * 4
        self.cd = self.libc.iconv_open(to.encode(), frm.encode())
        if self.cd in (None, ctypes.c_void_p(-1).value):
            sys.exit(f"cp932_table: this C library's iconv cannot convert {frm} to {to}")

    def convert(self, data):
        """The whole of data converted, or None when iconv refuses any of it."""
        self.libc.iconv(self.cd, None, None, None, None)
        source = ctypes.create_string_buffer(data, len(data))
        in_ptr = ctypes.c_char_p(ctypes.addressof(source))
        in_left = ctypes.c_size_t(len(data))
        target = ctypes.create_string_buffer(32)
        out_ptr = ctypes.c_char_p(ctypes.addressof(target))
        out_left = ctypes.c_size_t(32)
        result = self.libc.iconv(self.cd, ctypes.byref(in_ptr), ctypes.byref(in_left),
                                 ctypes.byref(out_ptr), ctypes.byref(out_left))
        if result == ctypes.c_size_t(-1).value or in_left.value != 0:
            return None
        return target.raw[:32 - out_left.value]


def one_character(utf8):
    """The code point of a UTF-8 text of one character within 16 bits."""
    if utf8 is None:
        return NONE
    text = utf8.decode("utf-8")
    if len(text) != 1 or ord(text) >= LEAD:
        sys.exit(f"cp932_table: iconv decoded a code to {text!r}, not one 16-bit character")
    return ord(text)


def tables():
    decode = Iconv("UTF-8", "CP932")
    single = []
    for byte in range(256):
        single.append(LEAD if byte in LEADS else one_character(decode.convert(bytes([byte]))))
    double = [[one_character(decode.convert(bytes([lead, trail])))
               for trail in range(TRAIL_FIRST, TRAIL_LAST + 1)] for lead in LEADS]
    encode = Iconv("CP932", "UTF-8")
    pairs = []
    for code in range(0x10000):
        if 0xD800 <= code < 0xE000:
            continue
        data = encode.convert(chr(code).encode("utf-8"))
        if data is not None:
            value = data[0] if len(data) == 1 else (data[0] << 8) | data[1]
            pairs.append((code, value))
    # Beyond 16 bits iconv encodes nothing, but drops the tag characters
    # (U+E0000-U+E007F) without a word, as text_encoding_table.cpp does too.
    beyond = {code: encode.convert(chr(code).encode("utf-8"))
              for code in (0x10000, 0x20B9F, 0xDFFFF, 0xE0000, 0xE007F, 0xE0080, 0x10FFFF)}
    if any(data != (b"" if 0xE0000 <= code <= 0xE007F else None) for code, data in beyond.items()):
        sys.exit(f"cp932_table: iconv encodes beyond 16 bits other than the table knows: {beyond}")
    return single, double, pairs


def rows(values, per_line=12):
    return "\n".join("    " + " ".join(f"0x{v:04X}," for v in values[i:i + per_line])
                     for i in range(0, len(values), per_line))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: cp932_table.py OUTPUT.cpp")
    single, double, pairs = tables()
    text = [
        "// Made by platform/common/cp932_table.py from this machine's iconv: do not edit.",
        '#include "platform/common/cp932_table.h"',
        "",
        "namespace platform::cp932 {",
        "",
        "const char16_t SingleByte[256] = {",
        rows(single),
        "};",
        "",
        f"const char16_t DoubleByte[LeadCount][TrailCount] = {{",
    ]
    for lead, row in zip(LEADS, double):
        text.append(f"  {{  // 0x{lead:02X}")
        text.append(rows(row))
        text.append("  },")
    text += [
        "};",
        "",
        f"const std::size_t EncodedCount = {len(pairs)};",
        "const char16_t EncodedFrom[] = {",
        rows([code for code, _ in pairs]),
        "};",
        "const std::uint16_t EncodedTo[] = {",
        rows([value for _, value in pairs]),
        "};",
        "",
        "}  // namespace platform::cp932",
        "",
    ]
    output = sys.argv[1]
    tmp = output + ".tmp"
    with open(tmp, "w", encoding="ascii") as f:
        f.write("\n".join(text))
    os.replace(tmp, output)


if __name__ == "__main__":
    main()
