#!/usr/bin/python3
"""Copies a game source with its strings in code page 932, for compilers
that cannot do it themselves.

The game's strings are CP932 and its sources UTF-8: g++ turns one into the
other with -fexec-charset=CP932, but clang (and so emscripten) accepts no
execution character set but UTF-8. This writes a copy of one source in
which every plain string literal holding a non-ASCII character is spelled
as its CP932 bytes in octal escapes ("\\203\\130..."), which any compiler
reads as the same bytes. Comments, #include lines, ASCII-only literals and
prefixed literals (u8"", L"", u"", U"") are copied unchanged, so line
numbers stay the same. Converting the whole file instead would break it:
0x5C, the backslash, is the second byte of many CP932 characters.

    cp932_literals.py SOURCE OUTPUT

A character CP932 lacks is an error, naming the file and line.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "fonts"))
from game_texts import TOKEN, unescape  # noqa: E402


def _escaped(data):
    return "".join(chr(b) if 0x20 <= b < 0x7F and chr(b) not in '"\\?' else f"\\{b:03o}"
                   for b in data)


def convert(text, where):
    """The source text with its non-ASCII plain literals escaped as CP932."""
    out = []
    last = 0
    for match in TOKEN.finditer(text):
        token = match.group(0)
        if match.group("raw") is not None:
            body = match.group("raw")
        elif match.group("string") is not None:
            body = unescape(match.group("string"))
        else:
            continue
        if token[0] != '"' and not token.startswith('R"'):
            continue  # a prefixed literal keeps its own encoding
        if body.isascii():
            continue
        line = text.count("\n", 0, match.start()) + 1
        try:
            data = body.encode("cp932")
        except UnicodeEncodeError as error:
            sys.exit(f"{where}:{line}: {body[error.start]!r} has no CP932 code")
        # A raw literal may span lines: keep them, so later line numbers hold.
        newlines = token.count("\n")
        out.append(text[last:match.start()])
        out.append('"' + _escaped(data) + '"' + "\n" * newlines)
        last = match.end()
    out.append(text[last:])
    return "".join(out)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: cp932_literals.py SOURCE OUTPUT")
    source, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    converted = convert(source.read_text(encoding="utf-8"), source)
    output.parent.mkdir(parents=True, exist_ok=True)
    tmp = output.with_name(output.name + ".tmp")
    tmp.write_text(converted, encoding="utf-8")
    tmp.replace(output)


if __name__ == "__main__":
    main()
