#!/usr/bin/env bash
# Fetches and unpacks Debian source packages into a kept folder, once: the way
# the browser and Windows builds get the libraries they build for their
# target. Adds a deb-src entry for the same archive as the machine's binary
# packages when there is none, and installs dpkg-dev for unpacking.
#
#   tools/third_party/apt-source.sh DEST PACKAGE...
#
# Prints nothing on success; DEST/<package>/ then holds the unpacked source
# (a stable name whatever the version), DEST/<package>.version its version.
# Runs safely beside another copy of itself (a lock on DEST).
set -euo pipefail
dest=$1
shift
mkdir -p "$dest"
exec 9>"$dest/.lock"
flock 9

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt_lock=(-o DPkg::Lock::Timeout=600)

have_deb_src() {
    grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/
}

missing=()
for package in "$@"; do
    [ -f "$dest/$package.version" ] || missing+=("$package")
done
[ ${#missing[@]} -gt 0 ] || exit 0

if ! command -v dpkg-source >/dev/null; then
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${apt_lock[@]}" install -y -qq --no-install-recommends dpkg-dev >/dev/null
fi
if ! have_deb_src; then
    # The same archives and suites as the binary entries, for sources.
    list=/etc/apt/sources.list.d/niku-matsuri-sources.sources
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | "${sudo[@]}" tee "$list" >/dev/null
    else
        grep -hE '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | "${sudo[@]}" tee /etc/apt/sources.list.d/niku-matsuri-sources.list >/dev/null
    fi
    "${sudo[@]}" apt-get "${apt_lock[@]}" update -qq
fi

work=$(mktemp -d "$dest/.fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
for package in "${missing[@]}"; do
    (cd "$work" && apt-get source -qq "$package" >/dev/null 2>&1) || {
        "${sudo[@]}" apt-get "${apt_lock[@]}" update -qq
        (cd "$work" && apt-get source -qq "$package" >/dev/null)
    }
    unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n1)
    [ -n "$unpacked" ] || { echo "apt-source: nothing unpacked for $package" >&2; exit 1; }
    version=$(cd "$unpacked" && dpkg-parsechangelog -S Version)
    rm -rf "${dest:?}/$package"
    mv "$unpacked" "$dest/$package"
    echo "$version" >"$dest/$package.version"
    rm -rf "${work:?}"/*
done
