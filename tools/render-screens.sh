#!/usr/bin/env bash
# Renders each screen of the game to a PNG under docs/screens/ for the README.
#
#   tools/render-screens.sh [build-dir]        (default: build)
#
# When the game is built (<build-dir>/game/niku-matsuri), it is played for
# real under Xvfb: xdotool presses the keys, ImageMagick's import takes the
# window. Otherwise each screen is composed from the built pictures and the
# game's own texts at their places and in their faces, with ImageMagick.
# Either way the pictures must be built first (target `content`).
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

# ---------------------------------------------------------------------------
# Composed screens: the game's pictures with its texts laid over them.

# The faces the game's names map to.
face_sans=Noto-Sans-CJK-JP          # "メイリオ"
face_heavy=M-PLUS-1-Black           # "HGP創英ﾌﾟﾚｾﾞﾝｽEB"

compose() {
    local p=$game/素材
    local t
    t=$(mktemp -d)
    trap 'rm -rf "$t"' RETURN

    # text FACE SIZE COLOUR X Y STRING: top-left corner at X, Y as the game draws it.
    text() { printf -- '-font\n%s\n-pointsize\n%s\n-fill\n%s\n-annotate\n+%s+%s\n%s\n' "$@"; }
    draw() { # draw OUT BASE ARGS-FILE
        local args=()
        mapfile -t args < "$3"
        im convert "$2" -gravity NorthWest "${args[@]}" "$1"
    }
    picture() { printf -- '%s\n-geometry\n+%s+%s\n-composite\n' "$1" "$2" "$3"; }
    scaled() { printf -- '(\n%s\n-resize\n%sx%s!\n)\n-geometry\n+%s+%s\n-composite\n' "$1" "$2" "$2" "$3" "$4"; }

    # Title: the letters at rest, the menu, the cursor on スタート.
    {
        picture "$p/title_Ku.png" 20 171
        picture "$p/title_Ri.png" 138 132
        picture "$p/title_Mo.png" 256 102
        picture "$p/title_Pa.png" 374 132
        picture "$p/title_Ta.png" 492 171
        text $face_heavy 30 black 250 260 "スタート"
        text $face_heavy 30 black 250 300 "アイテム説明"
        text $face_heavy 30 black 250 340 "ストーリー"
        text $face_heavy 30 black 250 380 "スタッフ"
        picture "$p/cursor.png" 145 243
    } > "$t/title"
    draw "$out/title.png" "$p/title_back.png" "$t/title"

    # READY: the intro's text on its way down.
    {
        picture "$p/ki.png" 400 0
        picture "$p/ki.png" 500 0
        # M PLUS 1 has no wave dash (～): this line falls back to Noto Sans CJK.
        text Noto-Sans-CJK-JP-Bold 50 red 120 150 "～　R E A D Y　～"
    } > "$t/ready"
    draw "$out/ready.png" "$p/back.png" "$t/ready"

    # A game in progress: one life lost, the injection working.
    {
        picture "$p/miss_ki.png" 400 0
        picture "$p/ki.png" 500 0
        text $face_sans 20 red 10 10 "体重：＋23ｷﾛ"
        text $face_sans 20 blue 200 10 "スピード：＋5"
        scaled "$p/steak.png" 75 470 70
        scaled "$p/sald.png" 75 250 70
        scaled "$p/steak.png" 75 330 210
        scaled "$p/dokukinoko.png" 75 560 210
        scaled "$p/sald.png" 75 150 350
        scaled "$p/steak.png" 75 410 350
        scaled "$p/main_chuusya.png" 150 0 210
    } > "$t/play"
    draw "$out/play.png" "$p/back.png" "$t/play"

    # Information screens carry all their text in the picture.
    im convert "$p/ItemDescription_back.png" "$out/items.png"
    im convert "$p/story_back.png" "$out/story.png"
    im convert "$p/STAFFIntroduction_back.png" "$out/staff.png"

    # Results: after a new record, and otherwise.
    {
        text $face_sans 50 red 210 30 "  42"
        text $face_heavy 30 black 300 300 "もう一度プレイしますか"
        text $face_heavy 20 black 420 350 "はい"
        text $face_heavy 20 black 415 420 "いいえ"
        picture "$p/cursor.png" 295 333
    } > "$t/record"
    draw "$out/result_record.png" "$p/HiScore_back.png" "$t/record"
    {
        text $face_sans 40 black 210 120 "  17"
        text $face_heavy 30 black 300 300 "もう一度プレイしますか"
        text $face_sans 50 red 210 30 "  42"
        text $face_heavy 20 black 420 350 "はい"
        text $face_heavy 20 black 415 420 "いいえ"
        picture "$p/cursor.png" 295 403
    } > "$t/result"
    draw "$out/result.png" "$p/NoHiScore_back.png" "$t/result"
}

# ---------------------------------------------------------------------------
# The real program under Xvfb.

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

if [ -x "$game/niku-matsuri" ]; then
    echo "render-screens: playing $game/niku-matsuri under Xvfb"
    # First a game that sets a record over a best of 0, then the story and
    # staff screens and a game that stays under a best of 120. A session
    # whose X server was not ready in time is tried once more.
    for plan in "0 record" "120 tour"; do
        set -- $plan
        xvfb-run -a -s "-screen 0 640x480x24" \
            "$root/tools/render-screens.sh" --session "$build" "$1" "$2" ||
            xvfb-run -a -s "-screen 0 640x480x24" \
                "$root/tools/render-screens.sh" --session "$build" "$1" "$2"
    done
else
    echo "render-screens: no program in $game; composing the screens from the pictures"
    compose
fi
for f in "$out"/*.png; do shrink "$f"; done
ls -l "$out"
