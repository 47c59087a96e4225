#!/usr/bin/env bash
# Renders each screen of the game to a PNG under docs/screens/ for the README.
#
#   tools/render-screens.sh [build-dir]        (default: build)
#
# The built game (<build-dir>/game/niku-matsuri with its pictures and sounds)
# is played for real under Xvfb: xdotool presses the keys, ImageMagick's
# import takes the window.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/docs/screens
if [ "${1:-}" = --session ]; then
    # Called back by ourselves inside xvfb-run: --session BUILD HISCORE PLAN
    build=$2
else
    build=$(cd "${1:-$root/build}" && pwd)
fi
game=$build/game
mkdir -p "$out"

# ImageMagick's own programs, by their versioned names where they exist.
im() {
    local tool=$1
    shift
    if command -v "$tool-im6.q16" >/dev/null; then "$tool-im6.q16" "$@"; else "$tool" "$@"; fi
}

# Screenshots for a README: 256 colours keep them small.
shrink() {
    im convert "$1" -strip -dither None -colors 256 "PNG8:$1"
}

for dir in 素材 音楽; do
    [ -d "$game/$dir" ] || { echo "render-screens: $game/$dir is missing; build the target content first" >&2; exit 1; }
done

# Runs inside xvfb-run: one session of the game from a fresh folder.
#   session HISCORE PLAN   PLAN is "record" or "tour"
session() {
    local best=$1 plan=$2
    local work
    work=$(mktemp -d)
    cp -r "$game/素材" "$game/音楽" "$work/"
    printf '%s' "$best" > "$work/hiscore.txt"
    cd "$work"
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game/niku-matsuri" &
    local pid=$! wid=""
    for _ in $(seq 100); do
        wid=$(timeout 2 xdotool search --pid "$pid" 2>/dev/null | head -n1 || true)
        [ -n "$wid" ] && break
        sleep 0.1
    done
    [ -n "$wid" ] || { echo "render-screens: the game's window did not appear" >&2; kill "$pid" 2>/dev/null; return 1; }
    timeout 5 xdotool windowfocus --sync "$wid" || true

    press() { timeout 5 xdotool keydown "$1"; sleep 0.1; timeout 5 xdotool keyup "$1"; sleep 0.15; }
    shot() { im import -window "$wid" "$out/$1.png"; }
    # Waits (up to a minute and a half) until the window shows the result
    # picture FILE in the corner where the game draws nothing over it.
    wait_for() {
        im convert "$game/素材/$1" -background black -flatten -crop 200x150+20+300 +repage "$work/want.png"
        for _ in $(seq 180); do
            im import -window "$wid" "$work/now.png"
            im convert "$work/now.png" -crop 200x150+20+300 +repage "$work/seen.png"
            local diff
            diff=$(im compare -metric AE -fuzz 8% "$work/seen.png" "$work/want.png" null: 2>&1 || true)
            [ "${diff%%[!0-9]*}" -lt 3000 ] 2>/dev/null && return 0
            sleep 0.5
        done
        echo "render-screens: $1 never showed" >&2
        return 1
    }

    if [ "$plan" = record ]; then
        sleep 10.5; shot title                    # every letter has landed
        press Down; press Return; sleep 0.8; shot items
        press Return; sleep 0.9; shot ready       # READY on its way down
        sleep 6; shot play
        wait_for HiScore_back.png && sleep 0.5 && shot result_record
    else
        sleep 1
        press Down; press Down; press Return; sleep 0.8; shot story
        press Return; sleep 0.8
        press Down; press Return; sleep 0.8; shot staff
        press Return; sleep 0.8
        press Down; press Return                  # スタッフ wraps round to スタート
        wait_for NoHiScore_back.png && sleep 0.5 && shot result
    fi
    press Escape; sleep 0.5; press Return
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}

if [ "${1:-}" = --session ]; then
    session "$3" "$4"
    exit
fi

[ -x "$game/niku-matsuri" ] || { echo "render-screens: no program in $game; build it first (cmake --build $build)" >&2; exit 1; }
echo "render-screens: playing $game/niku-matsuri under Xvfb"
# First a game that sets a record over a best of 0, then the story and staff
# screens and a game that stays under a best of 120. A session whose X server
# was not ready in time is tried once more.
for plan in "0 record" "120 tour"; do
    set -- $plan
    xvfb-run -a -s "-screen 0 640x480x24" \
        "$root/tools/render-screens.sh" --session "$build" "$1" "$2" ||
        xvfb-run -a -s "-screen 0 640x480x24" \
            "$root/tools/render-screens.sh" --session "$build" "$1" "$2"
done
for f in "$out"/*.png; do shrink "$f"; done
ls -l "$out"
