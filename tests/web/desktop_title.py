#!/usr/bin/python3
"""Writes the desktop program's settled title frame, for the browser tests
to compare the page's with: the host build's program under Xvfb, as the
end-to-end tests run it (tests/e2e/harness.py), photographed once every
logo letter has landed and two screenshots in a row agree.

    NIKU_GAME_DIR=<host build>/game desktop_title.py OUT.ppm
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import screens  # noqa: E402
from harness import Game, wait_until  # noqa: E402


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: desktop_title.py OUT.ppm")
    with Game() as game:
        game.start()
        game.wait_for_screen(screens.is_title, 10, "the title")
        game.wait_for_screen(lambda shot: all(screens.letter_shown(shot, i) for i in range(1, 6)),
                             20, "every logo letter")
        last = [None]

        def settled():
            shot = game.screenshot()
            same = last[0] is not None and shot.pixels == last[0].pixels
            last[0] = shot
            return shot if same else None
        shot = wait_until(settled, 20, 0.3, "a still title")
        shot.save(sys.argv[1])


if __name__ == "__main__":
    main()
