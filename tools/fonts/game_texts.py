#!/usr/bin/python3
"""The texts the game can draw, read from the game's own sources.

Every string literal in the game's folders (common, shell, screens, play:
the game library, whose strings are CP932) and in the platform's own
settings screen (platform/sdl/settings) is a text the game may draw: menu entries, the READY/GO intro, the
formats of the status line and the result figures. Reading them from the
sources rather than from a list kept by hand means a text added to the game
reaches the shipped font subsets (and anything else that asks here) without
anyone remembering to. Literals that are never drawn (picture paths, face
names, start-up messages) only add a few characters.

The characters are those the platform hands the font: the game's strings
are code page 932, so each literal goes through CP932 and back, as the
compiled program's text does; a formatted number needs printable ASCII
(digits, sign, space), which is always included; and where the platform
draws a look-alike for a character the face lacks (the wave dash for the
fullwidth tilde), both are included.

    game_texts.py [--root DIR] [--chars] [--output FILE]

prints the distinct literals, one a line (escapes decoded, a newline inside
one written as \\n), or with --chars the sorted characters, all on one
line; into FILE (UTF-8) with --output. Used by subset_fonts.py, and by the
platform tests' glyph test (tests/platform/), which checks the same texts.
"""

import argparse
import pathlib
import re
import sys

GAME_FOLDERS = ("common", "shell", "screens", "play")
# The platform's own screens, drawn in the game's faces too (UTF-8 literals,
# all of them characters CP932 has).
PLATFORM_TEXT_FOLDERS = ("platform/sdl/settings",)
SOURCE_SUFFIXES = (".cpp", ".h")

# Pairs the platform swaps when a face has one and not the other.
LOOK_ALIKES = {"\uff5e": "\u301c", "\u301c": "\uff5e"}

# One C++ token the scanner cares about: an #include line (its header name
# is no text), a comment, a raw string, an ordinary string or a character
# literal (so its quote is not taken for a string's). Also used by
# tools/web/cp932_literals.py, which rewrites the same literals.
TOKEN = re.compile(
    r"""
    (?P<include>^[ \t]*\#[ \t]*include[^\n]*)
  | (?P<line_comment>//[^\n]*)
  | (?P<block_comment>/\*.*?\*/)
  | (?:u8|u|U|L)?R"(?P<delim>[^(\s]{0,16})\((?P<raw>.*?)\)(?P=delim)"
  | (?:u8|u|U|L)?"(?P<string>(?:[^"\\\n]|\\.)*)"
  | '(?:[^'\\\n]|\\.)+'
    """,
    re.VERBOSE | re.DOTALL | re.MULTILINE,
)

_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"', "'": "'",
            "a": "\a", "b": "\b", "f": "\f", "v": "\v", "?": "?"}


def unescape(body):
    """The text of a literal's body with its simple escapes decoded."""
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            nxt = body[i + 1]
            if nxt == "x":
                digits = re.match(r"[0-9A-Fa-f]+", body[i + 2:])
                if digits:
                    out.append(chr(int(digits.group(0), 16)))
                    i += 2 + len(digits.group(0))
                    continue
            if nxt in "uU":
                width = 4 if nxt == "u" else 8
                out.append(chr(int(body[i + 2:i + 2 + width], 16)))
                i += 2 + width
                continue
            out.append(_ESCAPES.get(nxt, nxt))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def literals_of(text):
    """Every string literal of one C++ source, in order."""
    found = []
    for match in TOKEN.finditer(text):
        if match.group("raw") is not None:
            found.append(match.group("raw"))
        elif match.group("string") is not None:
            found.append(unescape(match.group("string")))
    return found


def source_files(root):
    """The game's source files under root, in a stable order."""
    files = []
    for folder in GAME_FOLDERS + PLATFORM_TEXT_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                files.append(path)
    return files


def game_texts(root):
    """The distinct literals of the game's sources, in the order first seen."""
    seen = {}
    for path in source_files(root):
        for literal in literals_of(path.read_text(encoding="utf-8")):
            seen.setdefault(literal, None)
    return list(seen)


def _through_cp932(text):
    """The text as the platform decodes it after the compiler encoded it."""
    out = []
    for c in text:
        try:
            out.append(c.encode("cp932").decode("cp932"))
        except UnicodeEncodeError:
            out.append(c)  # the compiler would reject it; keep it visible
    return "".join(out)


def game_characters(root):
    """Every character a font may be asked for, as a sorted string."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for text in game_texts(root):
        for c in _through_cp932(text):
            if c.isprintable() or c == "\u3000":
                chars.add(c)
    for c in list(chars):
        if c in LOOK_ALIKES:
            chars.add(LOOK_ALIKES[c])
    return "".join(sorted(chars))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parents[2],
                        help="the repository (default: the one holding this script)")
    parser.add_argument("--chars", action="store_true", help="print the characters instead")
    parser.add_argument("--output", type=pathlib.Path, help="write to this file instead")
    args = parser.parse_args()
    if not all((args.root / folder).is_dir() for folder in GAME_FOLDERS):
        sys.exit(f"game_texts: {args.root} does not hold the game's folders")
    if args.chars:
        lines = [game_characters(args.root)]
    else:
        lines = [text.replace("\n", "\\n") for text in game_texts(args.root)]
    if args.output:
        tmp = args.output.with_name(args.output.name + ".tmp")
        tmp.write_text("".join(line + "\n" for line in lines), encoding="utf-8")
        tmp.replace(args.output)
    else:
        for line in lines:
            print(line)


if __name__ == "__main__":
    main()
