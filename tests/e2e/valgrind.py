"""A few games with valgrind's memcheck watching (memcheck.py runs it and
reads its reports): one end-to-end test."""

import os
import time

import memcheck
import screens
from harness import PROGRAM, Game, check
from scenarios import scenario, wait_for_result


@scenario
def a_few_games_under_valgrind():
    """Two games, the result screen both ways and the title, with memcheck
    watching: no invalid access and no lost memory in our code. Frames are
    slow under valgrind, so keys are held longer."""
    slow = 0.6
    with Game(env={"SDL_RENDER_DRIVER": "software"}) as game:
        prefix = os.path.join(game.folder, "memcheck")
        game.start(command=memcheck.command(prefix, PROGRAM))
        game.wait_for_screen(screens.is_title, 300, "the title under valgrind")
        game.press("Return", hold=slow)
        wait_for_result(game, 300)
        game.press("Return", hold=slow)  # はい: a second game
        game.wait_for_screen(screens.is_playing, 120, "the second game")
        wait_for_result(game, 300)
        game.press("Down", hold=slow)
        game.press("Return", hold=slow)  # いいえ: the title
        game.wait_for_screen(screens.is_title, 120, "the title again")
        game.press("Escape", hold=slow)
        time.sleep(1)
        game.press("space", hold=slow)
        code = game.wait_exit(120)
        check(code == 0, f"exit code {code} under valgrind")
        check(memcheck.finished(prefix), "valgrind wrote no final report")
        errors = memcheck.our_errors(prefix)
        check(not errors, "memcheck found errors in our code:\n" + "\n".join(errors))
