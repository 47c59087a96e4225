#!/usr/bin/python3
"""Writes the fonts a build ships: subsets of the three faces the game's
texts are drawn in, holding every character the game can draw.

    subset_fonts.py OUTDIR [--root DIR] [--chars TEXT]

The faces are those the desktop build resolves the game's face names to,
found as it finds them (fontconfig, lang=ja), from Debian's font packages:

    noto-sans-cjk-jp-regular.otf  Noto Sans CJK JP Regular (fonts-noto-cjk), for メイリオ
    mplus-1-black.otf             M PLUS 1 Black (fonts-mplus), for HGP創英ﾌﾟﾚｾﾞﾝｽEB
    vl-gothic-regular.ttf         VL Gothic (fonts-vlgothic), for ＭＳ ゴシック, the default

Each subset keeps its face's outlines as they are (CFF for the first two,
TrueType for VL Gothic), its hinting (the default font is drawn without
anti-aliasing, as mono hinted glyphs, so the hints shape what the player
sees), any embedded bitmaps, and its names in every language. Every face
gets every one of the characters it has: the platform draws a text a face
cannot in another face that can, as on the desktop (M PLUS 1 has no
halfwidth katakana, for one). The characters come from game_texts.py (the
game's own sources) unless --chars gives them. What a face lacks is printed
beside it; a character no face has is an error.
"""

import argparse
import os
import pathlib
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import game_texts  # noqa: E402

# (output file, fontconfig pattern, family the match must have, package)
FACES = (
    ("noto-sans-cjk-jp-regular.otf", "Noto Sans CJK JP:weight=regular:lang=ja",
     "Noto Sans CJK JP", "fonts-noto-cjk"),
    ("mplus-1-black.otf", "M PLUS 1:weight=black:lang=ja", "M PLUS 1", "fonts-mplus"),
    ("vl-gothic-regular.ttf", "VL Gothic:weight=regular:lang=ja", "VL Gothic", "fonts-vlgothic"),
)


def resolve(pattern, family, package):
    """(file, face index) of fontconfig's match, which must be the family."""
    out = subprocess.run(["fc-match", "--format=%{file}\n%{index}\n%{family}", pattern],
                         check=True, capture_output=True, text=True).stdout.split("\n")
    path, index, families = out[0], int(out[1]), out[2].split(",")
    if family not in families:
        sys.exit(f"subset_fonts: no {family} installed (fontconfig offers {families[0]}); "
                 f"install {package}")
    return os.path.realpath(path), index


def subset_options():
    options = subset.Options()
    options.hinting = True
    options.drop_tables = [t for t in options.drop_tables if t not in ("EBDT", "EBLC", "EBSC")]
    options.drop_tables.append("FFTM")  # FontForge's time stamps
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    options.recalc_bounds = True
    options.legacy_kern = True
    return options


def write_subset(source, index, chars, out_path):
    """Subsets one face to those of chars it has; returns the ones it lacks."""
    font = TTFont(source, fontNumber=index, lazy=False)
    cmap = font.getBestCmap()
    kept = [c for c in chars if ord(c) in cmap]
    subsetter = subset.Subsetter(subset_options())
    subsetter.populate(unicodes=[ord(c) for c in kept])
    subsetter.subset(font)
    tmp = out_path.with_name(out_path.name + ".tmp")
    font.save(tmp)
    os.replace(tmp, out_path)
    written = TTFont(out_path).getBestCmap()
    lost = [c for c in kept if ord(c) not in written]
    if lost:
        sys.exit(f"subset_fonts: the subset of {source} lost {''.join(lost)}")
    return "".join(c for c in chars if ord(c) not in cmap)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("outdir", type=pathlib.Path)
    parser.add_argument("--root", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parents[2],
                        help="the repository whose game texts are read")
    parser.add_argument("--chars", help="the characters to keep instead of the game's")
    args = parser.parse_args()
    chars = args.chars if args.chars is not None else game_texts.game_characters(args.root)
    args.outdir.mkdir(parents=True, exist_ok=True)
    nowhere = set(chars)
    for name, pattern, family, package in FACES:
        source, index = resolve(pattern, family, package)
        out_path = args.outdir / name
        lacks = write_subset(source, index, chars, out_path)
        nowhere &= set(lacks)
        print(f"{out_path}  {out_path.stat().st_size} bytes  from {source}:{index}"
              + (f"  (lacks {lacks})" if lacks else ""))
    # The platform swaps a look-alike in for a character a face lacks.
    for c, other in game_texts.LOOK_ALIKES.items():
        if c in nowhere and other not in nowhere:
            nowhere.discard(c)
    if nowhere:
        sys.exit(f"subset_fonts: no face has {''.join(sorted(nowhere))}")


if __name__ == "__main__":
    main()
