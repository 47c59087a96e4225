"""The accelerated path on Mesa's OpenGL (llvmpipe under Xvfb): chosen only
when forced, since llvmpipe is a software rasteriser, and then drawing what
the software path draws: the title, a game in play and the result at 640 ×
480, at twice that, at an odd size and full screen, the window resized and
made full screen during play. Each function is one end-to-end test."""

import time

import screens
from harness import Display, Game, Image, check
from scenarios import scenario, start_game_from_title, wait_for_result
from window_size import (DESKTOP, FIRST_SIZE, FIRST_TITLE, PICTURE, Desktop, bars_black, end,
                         shown_area, shows_title, unscaled, wait_size)

FORCED = {"NIKU_MATSURI_RENDERER": "accelerated"}
# The sizes looked at: twice, once, between whole multiples, full screen.
ODD_SIZE = (1000, 700)
SIZES = [FIRST_SIZE, (640, 480), ODD_SIZE, DESKTOP]
# Where only a picture shows, in the game's 640 × 480: the play field's
# lower strip right of the character, and the result's left half below
# the numbers. The same pixels there on both paths, whatever the game did.
PLAY_STILL = (160, 430, 480, 50)
RESULT_STILL = (0, 200, 200, 280)


def start_lines(game):
    return [line for line in game.stderr().splitlines() if " path: " in line or "pacing: " in line]


@scenario
def accelerated_renderer_on_llvmpipe_taken_only_when_forced():
    """NIKU_MATSURI_VERBOSE: not forced, the game takes the software path
    and names llvmpipe; forced, the accelerated one on llvmpipe; either way
    the pacing chosen (vsync or the pacer) is said once."""
    display = Display()
    try:
        for env, path in (({}, "software path: OpenGL is llvmpipe"),
                          (FORCED, "accelerated path: NIKU_MATSURI_RENDERER=accelerated (OpenGL is llvmpipe")):
            with Game(display=display, env={"NIKU_MATSURI_VERBOSE": "1", **env}) as game:
                game.start()
                game.wait_for_screen(screens.is_title, FIRST_TITLE, "the title")
                said = start_lines(game)
                check(len(said) == 2 and said[0].startswith("niku-matsuri: " + path),
                      f"the start said {said}")
                check("pacing: " in said[1] and ("pacer" in said[1] or "vsync" in said[1]), said[1])
                end(game)
    finally:
        display.close()


def still_part(shot, area):
    """The pixels of the window that show the game's area (x, y, w, h)."""
    x0, y0, w, h = shown_area(shot.width, shot.height)
    x, y, aw, ah = area
    left, top = x0 + x * w // 640, y0 + y * h // 480
    right, bottom = x0 + (x + aw) * w // 640, y0 + (y + ah) * h // 480
    w, h = right - left - 4, bottom - top - 4
    return Image(w, h, bytes(c for p in shot.region(left + 2, top + 2, w, h) for c in p))


def shows(predicate, size):
    return lambda shot: ((shot.width, shot.height) == size and bars_black(shot)
                         and predicate(unscaled(shot)))


def take_size(game, size, what):
    """The window at size: full screen by F11, any other by the window
    manager's resize."""
    if size == DESKTOP:
        game.press("F11")
    else:
        game.xdo("windowsize", game.window, str(size[0]), str(size[1]))
    wait_size(game, size, what)


def pictures_on(env):
    """Screenshots of one run: the settled title and the play's still part
    at each size (resized and made full screen during play), the result's
    still part in full screen."""
    taken = {}
    with Desktop() as desktop, Game(display=desktop.display, env=env) as game:
        game.start()
        game.wait_for_screen(shows_title(FIRST_SIZE), FIRST_TITLE, "the title")
        for size in SIZES:
            take_size(game, size, f"the window at {size}")
            # Every logo letter down: the title stands still.
            shot = game.wait_for_screen(
                lambda s: shows_title(size)(s) and all(screens.letter_shown(unscaled(s), i) for i in range(1, 6)),
                PICTURE * 2, f"the settled title at {size}")
            time.sleep(0.5)
            taken[("title", size)] = game.screenshot()
        game.press("F11")
        wait_size(game, ODD_SIZE, "the window back")
        start_game_from_title(unscaled_view(game))
        for size in SIZES:
            take_size(game, size, f"the window at {size} during play")
            shot = game.wait_for_screen(shows(screens.is_play, size), PICTURE, f"the play at {size}")
            taken[("play", size)] = still_part(shot, PLAY_STILL)
        shot = game.wait_for_screen(shows(lambda s: screens.result_kind(s) is not None, DESKTOP), 90,
                                    "the result in full screen")
        taken[("result", DESKTOP)] = still_part(shot, RESULT_STILL)
        end(game)
    return taken


class unscaled_view:
    """The game seen through unscaled(): the screens' checks at any size."""

    def __init__(self, game):
        self.game = game

    def wait_for_screen(self, predicate, timeout=10, what="screen"):
        return self.game.wait_for_screen(lambda s: predicate(unscaled(s)), timeout * 2, what)

    def press(self, *args, **kwargs):
        self.game.press(*args, **kwargs)


def differences(a, b):
    """How many channel values differ by each amount (0 to 255)."""
    check((a.width, a.height) == (b.width, b.height), f"{a.width}x{a.height} against {b.width}x{b.height}")
    counts = [0] * 256
    for p, q in zip(a.pixels, b.pixels):
        counts[abs(p - q)] += 1
    return counts


@scenario
def accelerated_on_llvmpipe_draws_what_the_software_path_draws():
    """Pixel for pixel: equal at whole multiples; where the picture is
    smoothed between them, within 2/255 a channel but for a few in a
    million at 3/255 (OpenGL's filter and the game's scaler round their
    weights differently); black bars exact."""
    software = pictures_on({"NIKU_MATSURI_RENDERER": "software"})
    accelerated = pictures_on(FORCED)
    for key, shot in software.items():
        counts = differences(accelerated[key], shot)
        largest = max(i for i, n in enumerate(counts) if n > 0)
        if key[1] in ((640, 480), FIRST_SIZE):
            check(largest == 0, f"{key}: the paths differ by up to {largest}/255 at a whole multiple")
        else:
            check(largest <= 3 and counts[3] * 100000 <= sum(counts),
                  f"{key}: the paths differ by up to {largest}/255, {counts[3]} values by 3")
