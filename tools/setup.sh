#!/usr/bin/env bash
# Sets up a fresh Debian machine for the game: installs the Debian packages
# listed in tools/packages.txt (with sudo when not root), configures and
# builds. Quick when nothing changed: apt runs only for missing packages and
# the build is incremental.
#
#   tools/setup.sh [build-dir] [extra cmake options...]
#
# NIKU_MORE_PACKAGES names further package lists to install (./fuzz.sh's).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true

install_packages() {
    local missing=()
    while read -r package; do
        [ -n "$package" ] || continue
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done < <(cat "$root/tools/packages.txt" ${NIKU_MORE_PACKAGES:-})
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # Wait for another apt (a second set-up running at the same time) rather than fail.
    local lock=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${lock[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

install_packages
cmake -S "$root" -B "$build" "$@" >/dev/null
cmake --build "$build" -j2
