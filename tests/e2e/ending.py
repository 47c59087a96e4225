"""The ways out of the game: Escape and a key on every screen, the window
closed, a signal to end. Each function is one end-to-end test."""

import signal
import time

import screens
from harness import Failure, Game, check
from scenarios import close_window, quit_with_escape, scenario, wait_for_result


@scenario
def escape_on_every_screen():
    def game_under_way(game):
        game.press("Return")
        game.wait_for_screen(screens.is_playing, 8, "the game")

    def result(game):
        game_under_way(game)
        wait_for_result(game)

    routes = {
        "title": lambda game: None,
        "item description": lambda game: [game.press("Down"), game.press("Return")],
        "story": lambda game: [game.press("Down"), game.press("Down"), game.press("Return")],
        "staff": lambda game: [game.press("Up"), game.press("Return")],
        "play": game_under_way,
        "result": result,
    }
    for name, route in routes.items():
        with Game() as game:
            game.start()
            game.wait_for_screen(screens.is_title, 5, "the title")
            route(game)
            try:
                quit_with_escape(game)
            except Failure as failure:
                raise Failure(f"on the {name} screen: {failure}")


@scenario
def closing_the_window_ends_without_a_key():
    with Game() as game:
        game.start()
        game.wait_for_screen(screens.is_title, 5, "the title")
        close_window(game)
        code = game.wait_exit(5)
        check(code == 0, f"exit code {code} after closing the window")


@scenario
def a_signal_to_end_closes_a_still_title():
    # Nothing comes from the X server while the title stands still (a second
    # of it first): the quit that SDL makes of the signal must still come,
    # within a tenth of a second; 5 s leaves room for a busy machine.
    with Game() as game:
        game.start()
        game.wait_for_screen(screens.is_title, 5, "the title")
        time.sleep(1)
        game.process.send_signal(signal.SIGTERM)
        code = game.wait_exit(5)
        check(code == 0, f"exit code {code} after SIGTERM")
