"""The end-to-end tests' table and the steps they share.

Each scenario is a function, registered here by @scenario under its name;
the files of scenarios (play_through.py, ending.py, music.py, faults.py, ...)
register theirs as run.py imports them. Run one with `python3 run.py <name>`;
ctest runs each as its own test.
"""

import os
import subprocess
import time

import screens
from harness import check

SCENARIOS = {}


def scenario(function):
    SCENARIOS[function.__name__] = function
    return function


def start_game_from_title(game):
    """Enter on スタート: READY, GO, then the play field."""
    game.wait_for_screen(screens.is_title, 5, "the title")
    game.press("Return")
    game.wait_for_screen(screens.is_ready, 5, "READY")
    game.wait_for_screen(screens.is_playing, 6, "the game after GO")


def wait_for_result(game, timeout=60):
    return game.wait_for_screen(lambda s: screens.result_kind(s) is not None,
                                timeout, "the result screen")


def hiscore_on_the_result(game, shot, where=""):
    """What hiscore.txt holds as the result screen (shot) appears: made
    holding 0, a record stored there at once. `where` ends the message."""
    stored = game.file("hiscore.txt")
    check(stored is not None and stored.isdigit(), f"hiscore.txt holds {stored!r}{where}")
    if screens.result_kind(shot) == "record":
        check(int(stored) > 0, f"the record was stored: hiscore.txt holds {stored!r}")
    else:
        check(stored == b"0", f"no record, no store: hiscore.txt holds {stored!r}")
    return stored


def quit_with_escape(game):
    game.press("Escape")
    time.sleep(0.3)
    check(game.running(), "the program must wait for a key after Escape")
    game.press("space")
    code = game.wait_exit(10)
    check(code == 0, f"exit code {code} after Escape and a key")


def close_window(game):
    """Asks the window to close as a window manager would (WM_DELETE_WINDOW)."""
    tool = os.path.join(os.environ["NIKU_E2E_TOOLS"], "window-message")
    subprocess.run([tool, "close", game.window], env=game.env, check=True, timeout=10)
