"""Taps shorter than a frame, timed at the X server: each function is one
end-to-end test. A key that went down and up between two frames counts as a
press, Escape as held."""

import os
import time

import screens
from harness import Game, check
from mute import Keyboard
from scenarios import scenario, wait_for_result
from window_scenarios import ENDING, wait_for_title

TAP_MS = 5
MENU = ["start", "items", "story", "staff"]


class Taps:
    """Taps of a key held for a few milliseconds at the server; the longest
    hold given is kept, so that a test can show its taps were shorter than a
    frame (16.7 ms)."""

    def __init__(self, game):
        self.game = game
        self.keyboard = Keyboard(game.display)
        self.longest = 0.0

    def tap(self, key, ms=TAP_MS, after=0.15):
        self.keyboard.key(key, True)
        down = time.monotonic()
        time.sleep(ms / 1000)
        self.keyboard.key(key, False)
        self.longest = max(self.longest, (time.monotonic() - down) * 1000)
        time.sleep(after)

    def close(self):
        self.keyboard.close()
        check(self.longest < 16, f"a tap was held {self.longest:.1f} ms, longer than a frame")


@scenario
def short_taps_are_never_lost():
    """20 taps of Down on the title move the cursor 20 times; Enter taps
    choose on the title and leave the item description; 20 taps of Up and
    Down in play change lanes 20 times."""
    with Game() as game:
        game.start()
        game.wait_for_screen(screens.is_title, 5, "the title")
        taps = Taps(game)
        seen = []
        for _ in range(20):
            taps.tap("Down")
            seen.append(screens.cursor_entry(game.screenshot()))
        check(seen == MENU[1:] + MENU * 4 + MENU[:1], f"the cursor went {seen}")
        taps.tap("Down")
        taps.tap("Return")
        game.wait_for_screen(lambda s: screens.is_info(s, "ItemDescription_back.png"), 5,
                             "the item description after a tap of Enter")
        taps.tap("Return")
        game.wait_for_screen(screens.is_playing, 10, "the game after a tap of Enter")
        moves = [("Up", "top"), ("Down", "middle"), ("Down", "bottom"), ("Up", "middle")] * 5
        lanes = []
        for key, _ in moves:
            taps.tap(key)
            lanes.append(screens.character_lane(game.screenshot()))
        check(lanes == [lane for _, lane in moves], f"the lanes went {lanes}")
        taps.close()


@scenario
def a_short_escape_ends_the_game():
    """Escape held 10 ms on the title, in play and on the new-record screen
    ends the game as one held 120 ms does: the screen stays as it was, the
    program waits for a key, and the record stays stored."""
    def stored_zero(folder):
        with open(os.path.join(folder, "hiscore.txt"), "wb") as f:
            f.write(b"0")

    def title(game):
        return screens.is_title

    def play(game):
        game.press("Return")
        game.wait_for_screen(screens.is_playing, 10, "the game")
        return screens.is_play

    def record(game):
        play(game)
        wait_for_result(game)
        return lambda shot: screens.result_kind(shot) == "record"

    for hold in (10, 120):
        for name, route in (("title", title), ("play", play), ("new record", record)):
            with Game(folder_setup=stored_zero) as game:
                game.start()
                game.wait_for_screen(screens.is_title, 5, "the title")
                still = route(game)
                taps = Taps(game)
                taps.tap("Escape", hold, after=0)
                taps.keyboard.close()
                where = f"Escape held {hold} ms on the {name} screen"
                # The window's title says a key ends the game: it is over.
                wait_for_title(game, ENDING, 3)
                time.sleep(0.3)
                check(still(game.screenshot()), f"the screen changed after {where}")
                check(game.running(), f"the program must wait for a key after {where}")
                game.press("space")
                code = game.wait_exit(10)
                check(code == 0, f"exit code {code} after {where} and a key")
                stored = game.file("hiscore.txt")
                if name == "new record":
                    check(stored in (b"1", b"2", b"3"), f"hiscore.txt holds {stored!r} after {where}")
