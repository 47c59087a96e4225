#!/usr/bin/env bash
# Writes the subset fonts a browser or Windows build ships into OUTDIR:
# noto-sans-cjk-jp-regular.otf, mplus-1-black.otf and vl-gothic-regular.ttf,
# each holding the characters the game draws (see subset_fonts.py). Installs
# with apt (sudo when not root) what it needs and is missing: fontTools,
# fontconfig and the three font packages. Quick when OUTDIR holds the
# subsets already made from the same characters by the same subsetter
# (OUTDIR/.key).
#
#   tools/fonts/subset-fonts.sh OUTDIR
#
# Runs Debian's own Python (/usr/bin/python3), the one that has fontTools,
# whatever python3 comes first on PATH.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 1 ] || { echo "usage: $0 OUTDIR" >&2; exit 2; }

"$here/../apt-install.sh" python3-fonttools fontconfig fonts-noto-cjk fonts-mplus fonts-vlgothic
out=$1
key=$( { /usr/bin/python3 "$here/game_texts.py" --chars
         cat "$here"/*.py "$here"/*.sh; } | sha256sum | cut -c1-16)
[ "$(cat "$out/.key" 2>/dev/null)" != "$key" ] || exit 0
rm -rf "$out"
/usr/bin/python3 "$here/subset_fonts.py" "$out"
echo "$key" >"$out/.key"
