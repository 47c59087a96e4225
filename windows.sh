#!/usr/bin/env bash
# The game for Windows: cross-builds niku-matsuri.exe with MinGW-w64 and
# writes the folder a Windows player unpacks and runs, and its zip:
#
#   build-windows/niku-matsuri/             niku-matsuri.exe, 素材\, 音楽\, fonts\,
#                                           the window's icon, README.txt, licenses\
#   build-windows/niku-matsuri-windows.zip  that folder, zipped
#
# On a fresh Debian machine it installs what it needs with apt (sudo when
# not root): the host's build packages (tools/packages-play.txt), the
# MinGW-w64 cross compiler and Wine (tools/windows/build-libs.sh), and
# fontTools with the three font packages (tools/fonts/). SDL2 and its
# libraries are built once from Debian's source packages into a kept
# folder outside the checkout ($NIKU_CACHE, ~/.cache/niku-matsuri by
# default; about twenty minutes on two cores the first time). The pictures
# and sounds are made by the host build in build/ (rsvg-convert, lame and
# our synthesiser run on the host), the font subsets by tools/fonts/ from
# the game's texts; everything after the first run is incremental.
# NIKU_HOST_BUILD names another host build folder. Arguments are further
# options for the cross build's cmake (./test.sh gives -DNIKU_WERROR=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
out=$root/build-windows
host=${NIKU_HOST_BUILD:-$root/build}
# Where build-libs.sh keeps Debian's sources, whose licences go in the zip.
sources=${NIKU_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/niku-matsuri}/src
package=$out/niku-matsuri
zip=$out/niku-matsuri-windows.zip

mkdir -p "$out"

echo "== The pictures and sounds (host build in ${host#"$root"/}/)"
"$root/tools/setup.sh" --play "$host"
content=$host/game

echo "== The Windows build's libraries (kept outside the checkout)"
prefix=$("$root/tools/windows/build-libs.sh" | tail -n 1)

echo "== The fonts: subsets of the three faces holding the game's texts"
fonts=$out/fonts
"$root/tools/fonts/subset-fonts.sh" "$fonts"

echo "== niku-matsuri.exe (build-windows/cmake)"
log=$out/build.log
if ! { nice cmake -S "$root" -B "$out/cmake" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$root/tools/windows/mingw64.cmake" \
            -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release -DNIKU_CONTENT=OFF "$@" &&
        nice cmake --build "$out/cmake" -j2 --target niku-matsuri; } >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "windows.sh: the build failed; its whole output is in $log" >&2
    exit 1
fi

echo "== The folder and the zip (build-windows/)"
python3 "$root/packaging/windows/package.py" \
    --exe "$out/cmake/game/niku-matsuri.exe" \
    --strip x86_64-w64-mingw32-strip \
    --content "$content" \
    --fonts "$fonts" \
    --readme "$root/packaging/windows/README.txt" \
    --license "肉祭り (this game)=$root/packaging/copyright" \
    --license "SDL2=$sources/libsdl2/debian/copyright" \
    --license "SDL2_image=$sources/libsdl2-image/debian/copyright" \
    --license "SDL2_mixer=$sources/libsdl2-mixer/debian/copyright" \
    --license "SDL2_ttf=$sources/libsdl2-ttf/debian/copyright" \
    --license "FreeType=$sources/freetype/debian/copyright" \
    --license "MinGW-w64 runtime and winpthreads=/usr/share/doc/mingw-w64-x86-64-dev/copyright" \
    --license "GCC runtime (libstdc++, libgcc)=/usr/share/doc/gcc-mingw-w64-base/copyright" \
    --license "Noto Sans CJK JP=/usr/share/doc/fonts-noto-cjk/copyright" \
    --license "M+ FONTS (M PLUS 1)=/usr/share/doc/fonts-mplus/copyright" \
    --license "VL Gothic=/usr/share/doc/fonts-vlgothic/copyright" \
    --folder "$package" \
    --zip "$zip"
echo "Built $package and $zip ($(du -k "$zip" | cut -f1) KB)"
