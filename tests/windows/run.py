"""The Windows game tested as a player gets it: the zip and the folder that
./windows.sh writes, and niku-matsuri.exe played under Wine in Xvfb with
real key presses, its screens compared with the Linux program's.

    python3 tests/windows/run.py [scenario...]

runs every scenario (or the ones named) in one fresh Wine prefix and on one
X server, prints a line for each and ends with 1 when any failed. Needs
NIKU_GAME_DIR (the host build's game folder: the Linux program and the
pictures it draws, for comparison) and NIKU_WINDOWS_PACKAGE (the folder
./windows.sh wrote); ./test.sh sets both.

The scenarios are those of trouble.py (what goes wrong), package.py (the
zip and the program file) and played.py (the game under Wine); this file
runs them.
"""

import os
import sys
import time
import traceback

from wine import PACKAGE, SCENARIOS, WinePrefix, settled_title  # also puts tests/e2e/ on the path

# The scenarios, registered in the order they run.
import trouble  # noqa: F401,E402  (what goes wrong)
import package  # noqa: F401,E402  (the package)
import played  # noqa: F401,E402  (played under Wine)

from harness import Display, Game, check  # noqa: E402
from scenarios import quit_with_escape  # noqa: E402


class Run:
    """What the scenarios of one run share: the X server, and the Wine
    prefix, made when a scenario first needs it."""

    def __init__(self):
        self.display = Display()
        self._prefix = None
        self._linux_title = None

    @property
    def prefix(self):
        if self._prefix is None:
            started = time.monotonic()
            self._prefix = WinePrefix()
            print(f"   (a fresh Wine prefix in {time.monotonic() - started:.0f} s)", flush=True)
        return self._prefix

    def linux_title(self):
        """The Linux program's title, all five letters down, on this display."""
        if self._linux_title is None:
            with Game(display=self.display) as game:
                game.start()
                self._linux_title = settled_title(game)
                quit_with_escape(game)
        return self._linux_title

    def close(self):
        if self._prefix is not None:
            self._prefix.close()
        self.display.close()


def main(names):
    unknown = [name for name in names if name not in SCENARIOS]
    if unknown:
        print("scenarios:", " ".join(SCENARIOS))
        return 2
    check(os.path.isdir(PACKAGE), f"no package folder {PACKAGE!r} (NIKU_WINDOWS_PACKAGE; run ./windows.sh)")
    run = Run()
    failed = []
    try:
        for name in names or SCENARIOS:
            started = time.monotonic()
            try:
                SCENARIOS[name](run)
                print(f"passed  windows.{name} ({time.monotonic() - started:.1f} s)", flush=True)
            except AssertionError as failure:
                traceback.print_exc()
                print(f"FAILED  windows.{name}: {failure}", flush=True)
                failed.append(name)
    finally:
        run.close()
    total = len(names or SCENARIOS)
    print(f"{total - len(failed)} of {total} Windows scenarios passed" +
          (f"; failed: {' '.join(failed)}" if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
