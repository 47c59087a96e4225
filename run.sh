#!/usr/bin/env bash
# Sets up what building and playing need, builds the program with its
# pictures and sounds, and starts the game from build/game.
# NIKU_SETUP_ONLY=1 stops before the game starts.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh" --play "$root/build"
[ -z "${NIKU_SETUP_ONLY:-}" ] || exit 0
cd "$root/build/game"
exec ./niku-matsuri "$@"
