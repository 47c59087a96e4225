#!/usr/bin/env bash
# Writes the subset fonts a browser or Windows build ships into OUTDIR:
# noto-sans-cjk-jp-regular.otf, mplus-1-black.otf and vl-gothic-regular.ttf,
# each holding the characters the game draws (see subset_fonts.py). Installs
# with apt (sudo when not root) what it needs and is missing: fontTools,
# fontconfig and the three font packages.
#
#   tools/fonts/subset-fonts.sh OUTDIR
#
# Runs Debian's own Python (/usr/bin/python3), the one that has fontTools,
# whatever python3 comes first on PATH.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 1 ] || { echo "usage: $0 OUTDIR" >&2; exit 2; }

missing=()
for package in python3-fonttools fontconfig fonts-noto-cjk fonts-mplus fonts-vlgothic; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    lock=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${lock[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock[@]}" install -y -qq \
        --no-install-recommends "${missing[@]}" >/dev/null
fi
exec /usr/bin/python3 "$here/subset_fonts.py" "$1"
