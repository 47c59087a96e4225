"""The window among other windows, with a window manager (openbox): keys held
while the program starts, the window repainting itself while the game stands
still, and the titles that say why it stands still."""

import array
import os
import subprocess
import time

import screens
from harness import Display, Failure, Game, Image, WindowManager, check, wait_until
from scenarios import scenario, start_game_from_title

PAUSED = "Niku Matsuri (一時停止中)"
ENDING = "Niku Matsuri (何かキーを押すと終了)"
PLAYING = "Niku Matsuri"


def window_title(game):
    """The window's title as the window manager reads it (_NET_WM_NAME)."""
    out = subprocess.run(
        ["timeout", "10", "xprop", "-notype", "-id", game.window, "_NET_WM_NAME"],
        env=dict(game.env, LC_ALL="C.UTF-8"), capture_output=True, encoding="utf-8").stdout
    start, end = out.find('"'), out.rfind('"')
    return out[start + 1:end] if 0 <= start < end else None


def wait_for_title(game, title, timeout=10):
    seen = []

    def shows():
        seen[:] = [window_title(game)]
        return seen[0] == title
    try:
        wait_until(shows, timeout, 0.05, f"the title {title!r}")
    except Failure:
        raise Failure(f"the window's title is {seen[0]!r}, not {title!r}") from None


class Desktop:
    """Other windows around the game's (tests/e2e/cover_window.cpp)."""

    def __init__(self, game):
        tool = os.path.join(os.environ["NIKU_E2E_TOOLS"], "cover-window")
        self.process = subprocess.Popen(
            [tool, game.window], env=game.env, text=True,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def order(self, what):
        self.process.stdin.write(what + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().strip()
        check(answer and answer not in ("unknown order", "no such window"),
              f"cover-window {what}: {answer!r}")
        return answer

    def close(self):
        self.process.stdin.close()
        self.process.wait(10)


RED = bytes((255, 0, 0))


def red_pixels(shot):
    return sum(1 for i in range(0, len(shot.pixels), 3) if shot.pixels[i:i + 3] == RED)


def screen_over_window(game):
    """What the screen shows where the game's window is (a screenshot of the
    window itself leaves out what covers it)."""
    info = subprocess.run(["timeout", "10", "xwininfo", "-id", game.window], env=game.env,
                          capture_output=True, text=True, check=True).stdout
    place = {}
    for line in info.splitlines():
        name, _, value = line.strip().partition(":")
        place[name] = value.strip()
    x, y = int(place["Absolute upper-left X"]), int(place["Absolute upper-left Y"])
    data = subprocess.run(
        ["timeout", "10", "import", "-window", "root", "-crop", f"640x480+{x}+{y}", "+repage",
         "-depth", "8", "ppm:-"], env=game.env, capture_output=True, check=True).stdout
    return Image.from_ppm(data)


def expect_repainted(game, desktop, frame, what):
    """Maps the red window over the game's and takes it away again: the
    game's window must show `frame` again, not the red left behind."""
    desktop.order("cover")
    covered = screen_over_window(game)
    check(covered.pixels == RED * (640 * 480), "the red window does not cover the game's")
    desktop.order("uncover")
    last = []

    def shows_frame():
        last[:] = [game.screenshot()]
        return last[0].pixels == frame.pixels
    try:
        wait_until(shows_frame, 3, 0.1, "the repaint")
    except Failure:
        red = red_pixels(last[0])
        raise Failure(f"{what}: the window shows {red} red pixels of the window "
                      "that covered it, not its own last frame") from None


@scenario
def window_repaints_and_titles_while_the_game_stands_still():
    display = Display(1024, 768)  # room for openbox's frame around the window
    manager = WindowManager(display)
    try:
        with Game(display=display) as game:
            game.start()
            start_game_from_title(game)  # the food moves on every frame
            wait_for_title(game, PLAYING)
            desktop = Desktop(game)
            try:
                # Another window takes the focus: the game stands still.
                desktop.order("focus")
                wait_for_title(game, PAUSED)
                frame = game.screenshot()
                time.sleep(0.3)
                check(game.screenshot().pixels == frame.pixels,
                      "the game goes on in the background")
                expect_repainted(game, desktop, frame, "in the background")
                wait_for_title(game, PAUSED)

                # Back in front it plays on, under its own name.
                game.xdo("windowactivate", "--sync", game.window)
                wait_for_title(game, PLAYING)
                wait_until(lambda: game.screenshot().pixels != frame.pixels,
                           3, 0.1, "the game to go on")

                # Minimised and brought back.
                game.xdo("windowminimize", "--sync", game.window)
                wait_for_title(game, PAUSED)
                game.xdo("windowactivate", "--sync", game.window)
                wait_for_title(game, PLAYING)

                # Escape: the final wait says that a key ends the game.
                game.press("Escape")
                wait_for_title(game, ENDING)
                frame = game.screenshot()
                expect_repainted(game, desktop, frame, "in the final wait")
                check(game.running(), "the program must wait for a key after Escape")
                game.press("space")
                code = game.wait_exit(10)
                check(code == 0, f"exit code {code} after Escape and a key")
            finally:
                desktop.close()
    finally:
        manager.close()
        display.close()


def held_at_start(key, audio="dummy"):
    """Holds the key, starts the game and returns it, the key still held. The
    key repeats only after 5 s: the game must know it is held without a
    press event (a key pressed shortly before the start, or with auto-repeat
    off, sends none to the game's window)."""
    display = Display(1024, 768, options=("-ardelay", "5000"))
    manager = game = None
    try:
        manager = WindowManager(display)
        game = Game(display=display, audio=audio)
        game.env["SDL_DISKAUDIOFILE"] = os.path.join(game.folder, "audio.raw")
        game.manager = manager
        game.xdo("keydown", key)
        game.start()
        return game
    except BaseException:
        for part in (game, manager, display):
            if part is not None:
                part.close()
        raise


def end_held_at_start(game, key):
    game.xdo("keyup", key)
    game.close()
    game.manager.close()
    game.display.close()


@scenario
def escape_held_at_start_shows_no_title():
    """Escape held while the program starts ends the game on its first pass:
    no title frame is presented and no title music plays; the program waits
    for the release and a new press and ends with 0."""
    game = held_at_start("Escape", audio="disk")
    try:
        wait_for_title(game, ENDING)
        time.sleep(0.5)  # long enough for a title frame and its music, were there any
        shot = game.screenshot()
        check(not screens.is_title(shot), "the title was presented")
        heard = array.array("h")
        with open(game.env["SDL_DISKAUDIOFILE"], "rb") as f:
            heard.frombytes(f.read())
        check(len(heard) > 0, "the audio driver wrote nothing")
        check(max(abs(s) for s in heard) == 0, "something played before the final wait")
        game.xdo("keyup", "Escape")
        time.sleep(0.3)
        check(game.running(), "the release alone must not end the program")
        game.press("space")
        code = game.wait_exit(10)
        check(code == 0, f"exit code {code} after the release and a press")
    finally:
        end_held_at_start(game, "Escape")


@scenario
def enter_held_at_start_starts_a_game():
    """Enter held while the program starts is a press on the title's first
    frame: the game begins (READY, GO, play) before the title's first letter
    has come down."""
    game = held_at_start("Return")
    try:
        shot = game.wait_for_screen(
            lambda s: screens.is_play(s) or (screens.is_title(s) and screens.letter_shown(s, 1)),
            10, "the game or the title")
        check(screens.is_play(shot), "the title waited for Enter to be pressed again")
    finally:
        end_held_at_start(game, "Return")
