#!/usr/bin/env bash
# Sets everything up and runs every test: the whole suite on the normal
# build; the scenario, platform and fuzz-replay tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer; and the SDL backend built
# and tested once more without X11 (no Xlib at all), as the browser and
# Windows builds have it; the Windows package built (./windows.sh) and
# played under Wine (tests/windows/); and the browser build (./web.sh)
# played in headless Chromium (tests/web/).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)

"$root/tools/setup.sh" "$root/build"
"$root/tools/setup.sh" "$root/build-sanitize" -DNIKU_SANITIZE=ON -DNIKU_CONTENT=OFF
"$root/tools/setup.sh" "$root/build-nox11" -DNIKU_X11=OFF -DNIKU_CONTENT=OFF

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
echo "== Sanitizer build: AddressSanitizer and UndefinedBehaviorSanitizer"
(cd "$root/build-sanitize" && ctest -j2 --output-on-failure) || status=1
echo "== Without X11: the SDL backend's platform tests"
(cd "$root/build-nox11" && ctest -j2 --output-on-failure -L platform) || status=1
echo "== Windows: the package ./windows.sh writes, and the game in it under Wine"
if "$root/windows.sh" -DNIKU_WERROR=ON; then
    NIKU_GAME_DIR="$root/build/game" NIKU_WINDOWS_PACKAGE="$root/build-windows/niku-matsuri" \
        PYTHONDONTWRITEBYTECODE=1 python3 "$root/tests/windows/run.py" || status=1
else
    status=1
fi
echo "== Browser: the site ./web.sh writes, played in headless Chromium"
"$root/web.sh" test || status=1
echo "== Normal build: the whole suite"
(cd "$root/build" && ctest -j2 --output-on-failure) || status=1
exit $status
