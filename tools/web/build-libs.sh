#!/usr/bin/env bash
# Builds the libraries of the browser build, once: SDL2, SDL2_image,
# SDL2_mixer, SDL2_ttf and freetype from Debian's source packages, compiled
# with Debian's emscripten as static libraries into a kept prefix.
#
#   tools/web/build-libs.sh                 build when needed; the last line
#                                           printed is the prefix
#   tools/web/build-libs.sh --print-prefix  print the prefix, build nothing
#
# The prefix is $NIKU_CACHE/wasm-<key>: the key is a short hash of the source
# versions, emcc's version and this script's lines other than comments, so a
# new version or a changed option gives a new prefix and an old one is never
# patched in place. A
# prefix is complete when its stamp (.complete, written last) exists; then
# the script only prints it. Each library's output goes to a log beside the
# builds; a failure shows that log's last lines.
#
# Only what the game uses is built: pictures through stb_image (PNG),
# music through dr_mp3, text through freetype without zlib, bzip2, libpng,
# harfbuzz or brotli. emcc's own SDL ports are not used: they download.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tools/web/emenv.sh"
cache=$NIKU_CACHE
src=$cache/src
packages=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype)

install_missing() {
    "$root/tools/apt-install.sh" emscripten cmake make dpkg-dev
}

prefix_key() {
    {
        for package in "${packages[@]}"; do
            echo "$package $(cat "$src/$package.version")"
        done
        emcc --version 2>/dev/null | sed -n 1p
        grep -v '^[[:space:]]*#' "$root/tools/web/build-libs.sh"
    } | sha256sum | cut -c1-12
}

install_missing
"$root/tools/third_party/apt-source.sh" "$src" "${packages[@]}"
prefix=$cache/wasm-$(prefix_key)
if [ "${1:-}" = "--print-prefix" ]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
exec 9>"$prefix.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work=$prefix.build
rm -rf "$prefix" "$work"
mkdir -p "$prefix" "$work"

# Configures, builds and installs one library; quiet unless it fails.
build() {
    local name=$1 source=$2
    shift 2
    local log=$work/$name.log
    echo "Building $name for the browser..." >&2
    if ! {
        nice emcmake cmake -S "$source" -B "$work/$name" \
            -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$prefix" \
            -DCMAKE_PREFIX_PATH="$prefix" \
            -DCMAKE_FIND_ROOT_PATH="$prefix" \
            -DBUILD_SHARED_LIBS=OFF \
            "$@" &&
            nice cmake --build "$work/$name" -j2 &&
            cmake --install "$work/$name"
    } >"$log" 2>&1; then
        echo "build-libs: $name failed; the end of $log:" >&2
        tail -n 40 "$log" >&2
        exit 1
    fi
}

start=$SECONDS
build freetype "$src/freetype" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

build SDL2 "$src/libsdl2" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON

sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
build SDL2_image "$src/libsdl2-image" "${sdl[@]}" \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

build SDL2_mixer "$src/libsdl2-mixer" "${sdl[@]}" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF

build SDL2_ttf "$src/libsdl2-ttf" "${sdl[@]}" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"

for lib in libfreetype.a libSDL2.a libSDL2_image.a libSDL2_mixer.a libSDL2_ttf.a; do
    [ -f "$prefix/lib/$lib" ] || { echo "build-libs: $lib was not installed" >&2; exit 1; }
done
echo "built in $((SECONDS - start)) s" >"$prefix/build-time.txt"
cp "$work"/*.log "$prefix/" 2>/dev/null || true
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
