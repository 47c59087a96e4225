"""The settings screen (F1) with real key events: what it shows, what it
keeps and what it changes in the game; each function is one end-to-end test."""

import array
import math
import os
import shutil
import tempfile
import time

import screens
from harness import Game, check, wait_until
from mute import disk_audio_game, ms, recording, size
from scenarios import quit_with_escape, scenario

PANEL = (24, 20, 32)  # the screen's panel, beside and below its texts


def shows_settings(shot):
    """The panel of the settings screen is over the game's picture."""
    return all(all(abs(a - b) <= 3 for a, b in zip(shot.pixel(x, y), PANEL))
               for x, y in ((66, 40), (574, 40), (66, 438), (574, 438)))


def wait_for_title_menu(game):
    """The title with its five letters down and the cursor on スタート."""
    game.wait_for_screen(screens.is_title, 5, "the title")
    game.wait_for_screen(lambda s: all(screens.letter_shown(s, i) for i in range(1, 6))
                         and screens.cursor_entry(s) == "start", 15, "the title's menu")


def settings_text(config):
    with open(os.path.join(config, "niku-matsuri", "settings.txt")) as f:
        return f.read()


def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / max(1, len(samples)))


@scenario
def f1_opens_settings_over_a_still_game_and_escape_closes_it():
    """F1 on the title: the screen shows and the picture under it stands
    still (the title's letters fall meanwhile when it runs); Escape closes it,
    the game goes on and Escape is not taken for the game's."""
    with Game() as game:
        game.start()
        game.wait_for_screen(screens.is_title, 5, "the title")
        game.press("F1")
        first = game.wait_for_screen(shows_settings, 5, "the settings screen")
        time.sleep(1.5)
        second = game.screenshot()
        check(shows_settings(second), "the settings screen went away by itself")
        check(first.difference(second, 0, 0, 640, 480) == 0, "the picture moved while the screen was open")
        game.press("Escape")
        shot = game.wait_for_screen(lambda s: not shows_settings(s), 5, "the game after Escape")
        check(screens.is_title(shot), "the title is not back after the settings screen")
        time.sleep(1.0)
        check(game.running(), "Escape in the settings screen ended the game")
        check(not shows_settings(game.screenshot()), "the screen came back")
        quit_with_escape(game)


@scenario
def up_bound_to_w_moves_the_title_cursor_and_survives_a_restart():
    """Up given W as its first key and ↑ as its second in the screen: on the
    title W and ↑ both move the cursor up; the keys are kept for the next run."""
    config = tempfile.mkdtemp(prefix="niku-e2e-config-")
    try:
        with Game(env={"XDG_CONFIG_HOME": config}) as game:
            game.start()
            wait_for_title_menu(game)
            for key in ("F1", "Down", "Down", "Return", "w", "Right", "Return", "Up", "Escape"):
                game.press(key)
            game.wait_for_screen(lambda s: not shows_settings(s), 5, "the game after Escape")
            check("key up W Up\n" in settings_text(config), f"kept: {settings_text(config)}")
            seen = []
            for key in ("w", "Up", "Down"):
                game.press(key)
                seen.append(screens.cursor_entry(game.screenshot()))
            check(seen == ["staff", "story", "staff"], f"W, Up, Down moved the cursor to {seen}")
            quit_with_escape(game)
        with Game(env={"XDG_CONFIG_HOME": config}) as game:
            game.start()
            wait_for_title_menu(game)
            game.press("w")
            check(screens.cursor_entry(game.screenshot()) == "staff", "W does not move the cursor after a restart")
            quit_with_escape(game)
    finally:
        shutil.rmtree(config, ignore_errors=True)


@scenario
def music_at_3_is_10_db_below_10():
    """The title's first seconds recorded through the disk driver at the
    music's full volume and, in the next run, at 3 set in the screen: within
    1 dB of 20·log10(3/10)."""
    config = tempfile.mkdtemp(prefix="niku-e2e-config-")
    try:
        levels = []
        for run in range(2):
            game, raw = disk_audio_game(config)
            with game:
                game.start()
                game.wait_for_screen(screens.is_title, 5, "the title")
                wait_until(lambda: size(raw) > ms(3500), 15, 0.05, "three and a half seconds of sound")
                levels.append(rms(recording(raw, ms(1000), ms(3000))))
                if run == 0:
                    game.press("F1")
                    for _ in range(7):
                        game.press("Left", after=0.05)
                    game.press("F1")
                    check("music 3\n" in settings_text(config), f"kept: {settings_text(config)}")
                quit_with_escape(game)
        check(levels[0] > 500, f"the title music is not heard at 10 (RMS {levels[0]:.0f})")
        db = 20 * math.log10(max(levels[1], 1e-9) / levels[0])
        want = 20 * math.log10(3 / 10)
        check(abs(db - want) <= 1.0, f"the music at 3 is {db:.2f} dB against 10, not {want:.2f}")
    finally:
        shutil.rmtree(config, ignore_errors=True)


@scenario
def effects_at_0_are_silent():
    """Fifteen seconds of play with the music at 0: with the effects at 0 nothing
    at all is heard, with the effects at 10 the steaks and salads are."""
    peaks = {}
    for effects in (0, 10):
        def setup(folder, effects=effects):
            os.makedirs(os.path.join(folder, "config", "niku-matsuri"))
            with open(os.path.join(folder, "config", "niku-matsuri", "settings.txt"), "w") as f:
                f.write(f"music 0\neffects {effects}\n")
        with Game(audio="disk", folder_setup=setup) as game:
            raw = os.path.join(game.folder, "audio.raw")
            game.env["SDL_DISKAUDIOFILE"] = raw
            game.start()
            game.wait_for_screen(screens.is_title, 5, "the title")
            game.press("Return")
            game.wait_for_screen(screens.is_playing, 30, "the game after GO")
            began = time.monotonic()
            moves = ["Up", "Down", "Down", "Up"]
            while time.monotonic() - began < 15:
                game.press(moves[0], after=0.25)
                moves.append(moves.pop(0))
            heard = array.array("h")
            with open(raw, "rb") as f:
                heard.frombytes(f.read())
            peaks[effects] = max((abs(s) for s in heard), default=0)
            check("settings" not in game.stderr(), f"stderr: {game.stderr()}")
            quit_with_escape(game)
    check(peaks[10] > 1000, f"the effects at 10 are not heard (peak {peaks[10]})")
    check(peaks[0] == 0, f"the effects at 0 are heard (peak {peaks[0]})")


@scenario
def damaged_settings_line_gives_its_default_and_one_line():
    """A damaged volume and a key line that holds: one line on standard error
    naming the damaged entry, its default used and written back, the rest kept."""
    def setup(folder):
        os.makedirs(os.path.join(folder, "config", "niku-matsuri"))
        with open(os.path.join(folder, "config", "niku-matsuri", "settings.txt"), "w") as f:
            f.write("music 3\neffects loud\nkey up W Up\n")
    with Game(folder_setup=setup) as game:
        game.start()
        wait_for_title_menu(game)
        lines = game.stderr().strip().splitlines()
        check(len(lines) == 1 and "effects" in lines[0] and "settings.txt" in lines[0], f"stderr: {lines}")
        game.press("w")
        check(screens.cursor_entry(game.screenshot()) == "staff", "the good key line was not kept")
        quit_with_escape(game)
        text = game.file(os.path.join("config", "niku-matsuri", "settings.txt")).decode()
        check("music 3\neffects 10\n" in text and "key up W Up\n" in text, f"written back: {text}")
