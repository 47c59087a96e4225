#!/usr/bin/env bash
# Builds the libraries of the Windows game, once: freetype, SDL2, SDL2_image,
# SDL2_mixer and SDL2_ttf, as static libraries for x86_64-w64-mingw32, from
# Debian's source packages, into a kept prefix.
#
#   tools/windows/build-libs.sh                 build when needed, print the prefix
#   tools/windows/build-libs.sh --print-prefix  print the prefix, build nothing
#                                                (fails when it is not complete)
#
# Installs with apt (sudo when not root) only the missing ones of the MinGW-w64
# cross compiler, Wine and the build tools. The prefix is
# $cache/mingw64-<key>, the key a short hash of the source versions, this
# script and the toolchain file, so a change of either builds a fresh one and
# an unchanged one is reused. Each library's output goes to
# <prefix>/build/<library>.log, its tail shown when it fails; the prefix is
# complete when <prefix>/complete exists (written last).
#
# PNG comes from SDL_image's stb decoder and MP3 from SDL_mixer's dr_mp3, so
# nothing beyond these five is needed; freetype has no zlib, bzip2, png,
# harfbuzz or brotli, SDL2_ttf no harfbuzz.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
toolchain=$here/mingw64.cmake
cache=${NIKU_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/niku-matsuri}

print_only=0
case "${1:-}" in
    --print-prefix) print_only=1 ;;
    "") ;;
    *) echo "usage: $0 [--print-prefix]" >&2; exit 2 ;;
esac

# Source packages in build order, and the version each is at.
packages=(freetype libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf)

install_missing() {
    "$root/tools/apt-install.sh" g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine \
        cmake ninja-build pkg-config dpkg-dev
}

prefix_path() {
    local package stamp=""
    for package in "${packages[@]}"; do
        [ -f "$cache/src/$package.version" ] || return 1
        stamp+="$package $(cat "$cache/src/$package.version")"$'\n'
    done
    local key
    key=$( { printf '%s' "$stamp"; cat "$here/build-libs.sh" "$toolchain"; } | sha256sum | cut -c1-12)
    echo "$cache/mingw64-$key"
}

if [ $print_only -eq 1 ]; then
    prefix=$(prefix_path) || { echo "build-libs: sources not fetched yet" >&2; exit 1; }
    [ -f "$prefix/complete" ] || { echo "build-libs: $prefix is not built yet" >&2; exit 1; }
    echo "$prefix"
    exit 0
fi

install_missing
"$root/tools/third_party/apt-source.sh" "$cache/src" "${packages[@]}"
prefix=$(prefix_path)
if [ -f "$prefix/complete" ]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$prefix/build"
# One build of a prefix at a time; a second caller waits and then finds it done.
exec 9>"$prefix/build/.lock"
flock 9
if [ -f "$prefix/complete" ]; then
    echo "$prefix"
    exit 0
fi

common=(
    -G Ninja
    -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_PREFIX_PATH="$prefix"
    -DBUILD_SHARED_LIBS=OFF
)

options_for() {
    case $1 in
        freetype) echo -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
            -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE ;;
        libsdl2) echo -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF ;;
        libsdl2-image) echo -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
            -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF \
            -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF ;;
        libsdl2-mixer) echo -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
            -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
            -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
            -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
            -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON ;;
        libsdl2-ttf) echo -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF ;;
    esac
}

# SDL2_image's CMake package asks for libjpeg and libpng even when stb_image
# decodes both; it asks for them only without a built-in decoder here.
after_install() {
    case $1 in
        libsdl2-image) sed -i -E 's/^(if\(SDL2IMAGE_(JPG|PNG) AND NOT SDL2IMAGE_VENDORED)/\1 AND NOT SDL2IMAGE_BACKEND_STB/' \
            "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake" ;;
    esac
}

for package in "${packages[@]}"; do
    done_stamp=$prefix/build/$package.done
    [ -f "$done_stamp" ] && continue
    version=$(cat "$cache/src/$package.version")
    build=$prefix/build/$package
    log=$prefix/build/$package.log
    echo "Building $package $version for Windows..." >&2
    rm -rf "$build"
    start=$(date +%s)
    # shellcheck disable=SC2046 # the options are single words
    if ! {
        cmake -S "$cache/src/$package" -B "$build" "${common[@]}" $(options_for "$package") &&
            nice cmake --build "$build" -j2 &&
            cmake --install "$build" &&
            after_install "$package"
    } >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        echo "build-libs: $package failed; the whole output is in $log" >&2
        exit 1
    fi
    echo "$package $version: $(($(date +%s) - start)) s" >>"$prefix/build/times.txt"
    rm -rf "$build"
    touch "$done_stamp"
done

# The static builds of SDL2_image, SDL2_mixer and SDL2_ttf install CMake
# packages only; pkg-config files let a build find all five the same way.
# Everything here is static, so what a library needs is in Requires, not
# Requires.private: a plain pkg_check_modules target links too.
write_pc() { # name version more-requires description
    cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $4
Version: $2
Requires: sdl2 $3
Libs: -L\${libdir} -l$1
Cflags: -I\${includedir}/SDL2
EOF
}
upstream() { sed -E 's/\+.*//' "$cache/src/$1.version"; }
write_pc SDL2_image "$(upstream libsdl2-image)" "" "image loading library for SDL2 (PNG through stb_image)"
write_pc SDL2_mixer "$(upstream libsdl2-mixer)" "" "mixer library for SDL2 (WAV, MP3 through dr_mp3, Ogg through stb_vorbis)"
write_pc SDL2_ttf "$(upstream libsdl2-ttf)" freetype2 "TrueType font library for SDL2"

date -u +%FT%TZ >"$prefix/complete"
echo "$prefix"
