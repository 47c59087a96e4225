#!/usr/bin/env bash
# The game in a browser: builds it for WebAssembly and writes a folder that
# any static web server can serve, build-web/site/ (the page, the script,
# the wasm, the pictures, sounds and fonts in one data package, the web app
# manifest with its icons, and the service worker that keeps the whole site
# for playing offline), and the same as build-web/niku-matsuri-web.zip
# (index.html at its root, relative paths only: a game-hosting site's HTML5
# upload).
#
#   ./web.sh          set up (apt), build, write build-web/site/
#   ./web.sh serve    the same, then serve it on http://127.0.0.1:8000/
#                     (NIKU_WEB_PORT for another port) until Ctrl-C
#   ./web.sh test [scenario...]
#                     the same, then the browser tests (tests/web/) in
#                     Debian's Chromium, headless, driven by puppeteer-core
#                     (installed from npm into tools/web/node_modules)
#   ./web.sh tools    the same as ./web.sh, and Chromium and puppeteer-core
#                     set up as for the tests, without running them (what
#                     ./bench.sh needs for the browser's rows)
#
# On a fresh Debian machine it installs what it needs with apt (sudo when
# not root): the host's build packages (tools/packages-play.txt), Debian's
# emscripten, and the source packages of SDL2 and its libraries, which
# tools/web/build-libs.sh builds once into a kept folder outside the
# checkout ($NIKU_CACHE, ~/.cache/niku-matsuri by default; tens of minutes
# the first time). The pictures and sounds are made by the host build in
# build/ (rsvg-convert, lame and our synthesiser run on the host), the font
# subsets by tools/fonts/ from the game's texts; everything after the first
# run is incremental. NIKU_HOST_BUILD names another host build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
out=$root/build-web
site=$out/site
# The host build that makes the pictures and sounds: the one ./run.sh and
# ./test.sh make, unless NIKU_HOST_BUILD names another.
host=${NIKU_HOST_BUILD:-$root/build}

build_site() {
    echo "== The pictures and sounds (host build in ${host#"$root"/}/)"
    "$root/tools/setup.sh" --play "$host"
    local content=$host/game

    echo "== The browser build's libraries (kept outside the checkout)"
    local prefix
    prefix=$("$root/tools/web/build-libs.sh" | tail -n 1)
    # shellcheck source=tools/web/emenv.sh
    . "$root/tools/web/emenv.sh"

    echo "== The fonts: subsets of the three faces holding the game's texts"
    "$root/tools/fonts/subset-fonts.sh" "$out/fonts"

    echo "== The game for WebAssembly (build-web/game)"
    local log=$out/build.log
    mkdir -p "$out"
    # Bulk memory (memory.copy for memcpy), which every browser of the last
    # years has: the frames' copies run at native speed.
    if ! { nice emcmake cmake -S "$root" -B "$out/game" -DCMAKE_BUILD_TYPE=Release -DNIKU_CONTENT=OFF \
                -DNIKU_WEB_PREFIX="$prefix" -DCMAKE_CXX_FLAGS="-mbulk-memory" &&
            nice cmake --build "$out/game" -j2; } >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "web.sh: the build failed; its whole output is in $log" >&2
        exit 1
    fi

    echo "== The site (build-web/site)"
    package "$content" "$out/fonts" "$out/package"
    icons "$out/icons"
    mkdir -p "$site"
    local file
    for file in "$root"/packaging/web/*.html "$root"/packaging/web/*.css "$root"/packaging/web/*.js \
                "$root"/packaging/web/*.webmanifest "$out"/icons/*.png \
                "$out/game/game/niku-matsuri.js" "$out/game/game/niku-matsuri.wasm" \
                "$out/package/niku-matsuri.data" "$out/package/niku-matsuri-data.js" \
                "$content/niku-matsuri.png"; do
        cmp -s "$file" "$site/$(basename "$file")" || cp "$file" "$site/"
    done
    # The list of the site's files and the service worker that keeps them
    # (named after the build: a hash of every file), written last.
    python3 "$root/tools/web/offline.py" "$site" >/dev/null
    python3 "$root/tools/web/zip_site.py" "$site" "$out/niku-matsuri-web.zip"
    echo "Built $site: $(du -sh "$site" | cut -f1), and $out/niku-matsuri-web.zip"
}

# The icons of the page and of the app installed from it, drawn from the
# game's own icon (content/icon/) into $1: 192 and 512 pixels as it is, a
# maskable 512 (the badge inside the middle 80 %, which any mask shape
# leaves whole, on the badge's dark brown) and the 180-pixel icon an
# iPhone's home screen takes (the same, since it rounds the corners off).
icons() {
    local dir=$1 svg=$root/content/icon/niku-matsuri.svg size
    mkdir -p "$dir"
    for size in 192 512; do
        [ "$dir/icon-$size.png" -nt "$svg" ] ||
            rsvg-convert --width=$size --height=$size --output="$dir/icon-$size.png" "$svg"
    done
    [ "$dir/icon-maskable-512.png" -nt "$svg" ] ||
        rsvg-convert --width=400 --height=400 --page-width=512 --page-height=512 --left=56 --top=56 \
            --background-color='#7a3a06' --output="$dir/icon-maskable-512.png" "$svg"
    [ "$dir/apple-touch-icon.png" -nt "$svg" ] ||
        rsvg-convert --width=150 --height=150 --page-width=180 --page-height=180 --left=15 --top=15 \
            --background-color='#7a3a06' --output="$dir/apple-touch-icon.png" "$svg"
}

# The data package (niku-matsuri.data and the script that loads it) in $3:
# 素材/ and 音楽/ from $1 and the fonts from $2, unpacked at /game before the
# program starts (see platform/sdl/files/folders_web.cpp). Made again only
# when a file in it changed.
package() {
    local content=$1 fontdir=$2 dir=$3 key
    key=$( (cd "$content" && find 素材 音楽 -type f -print0 | sort -z | xargs -0 sha256sum
            cd "$fontdir" && sha256sum ./*.otf ./*.ttf) | sha256sum | cut -c1-16)
    if [ "$(cat "$dir/.key" 2>/dev/null)" != "$key" ]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        if ! (cd "$dir" && python3 /usr/share/emscripten/tools/file_packager.py niku-matsuri.data \
                --preload "$content/素材@/game/素材" "$content/音楽@/game/音楽" "$fontdir@/game/fonts" \
                --exclude "$fontdir/.key" --js-output=niku-matsuri-data.js >"$dir/packager.log" 2>&1); then
            cat "$dir/packager.log" >&2
            exit 1
        fi
        echo "$key" >"$dir/.key"
    fi
}

# What the browser tests need: Debian's Chromium, and puppeteer-core from
# npm at the version tools/web/package-lock.json names (installed again only
# when that file changed; puppeteer-core never downloads a browser).
test_tools() {
    command -v node >/dev/null && command -v npm >/dev/null || "$root/tools/apt-install.sh" nodejs npm
    "$root/tools/apt-install.sh" chromium xvfb xauth
    local web=$root/tools/web key
    key=$(sha256sum "$web/package-lock.json" | cut -c1-16)
    if [ "$(cat "$web/node_modules/.niku-key" 2>/dev/null)" != "$key" ]; then
        echo "== puppeteer-core from npm (tools/web/node_modules)"
        (cd "$web" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
        echo "$key" >"$web/node_modules/.niku-key"
    fi
}

case "${1:-}" in
    "")
        build_site
        ;;
    serve)
        build_site
        port=${NIKU_WEB_PORT:-8000}
        echo "Serving $site on http://127.0.0.1:$port/ (Ctrl-C to stop)"
        exec python3 "$root/tools/web/serve.py" "$site" "$port"
        ;;
    tools)
        build_site
        test_tools
        ;;
    test)
        shift
        build_site
        test_tools
        echo "== The browser tests (tests/web/)"
        NIKU_GAME_DIR="$host/game" exec node "$root/tests/web/run.mjs" "$@"
        ;;
    *)
        echo "usage: $0 [serve | tools | test [scenario...]]" >&2
        exit 2
        ;;
esac
