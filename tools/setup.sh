#!/usr/bin/env bash
# Sets up a fresh Debian machine for the game: installs the Debian packages
# it needs (with sudo when not root), configures and builds. Quick when
# nothing changed: apt runs only for missing packages and the build is
# incremental.
#
#   tools/setup.sh [--play] [build-dir] [extra cmake options...]
#
# Without --play: the packages of tools/packages-play.txt and
# tools/packages-test.txt, a build with the tests and benchmarks and with
# warnings as errors, everything built.
# With --play: the packages of tools/packages-play.txt only, and only the
# program with its pictures and sounds (and what cmake --install takes)
# built; the build's output goes to <build-dir>/build.log, its last lines
# shown when it fails.
#
# NIKU_MORE_PACKAGES names further package lists to install (./fuzz.sh's).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
play=0
if [ "${1:-}" = "--play" ]; then
    play=1
    shift
fi
build=${1:-$root/build}
shift || true

lists=("$root/tools/packages-play.txt")
[ $play -eq 1 ] || lists+=("$root/tools/packages-test.txt")

install_packages() {
    local packages=()
    mapfile -t packages < <(cat "${lists[@]}" ${NIKU_MORE_PACKAGES:-} | grep -v '^[[:space:]]*$')
    "$root/tools/apt-install.sh" "${packages[@]}"
}

install_packages
if [ $play -eq 1 ]; then
    # A player's build: the cache's choices stand (a folder that test.sh set
    # up keeps its tests); a fresh folder gets the defaults, no tests and
    # warnings as warnings.
    cmake -S "$root" -B "$build" "$@" >/dev/null
    log="$build/build.log"
    if [ ! -x "$build/game/niku-matsuri" ]; then
        echo "Building the game and drawing its pictures and sounds (a few minutes the first time)..."
    fi
    if ! cmake --build "$build" -j2 --target niku-matsuri content install-files >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "The build failed; its whole output is in $log" >&2
        exit 1
    fi
else
    cmake -S "$root" -B "$build" -DNIKU_TESTS=ON -DNIKU_WERROR=ON "$@" >/dev/null
    cmake --build "$build" -j2
fi
