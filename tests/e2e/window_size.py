"""The window at any size, under a window manager (openbox): the first
start's size, F11 and Alt+Enter, a window resized or made full screen by the
window manager, the settings kept between runs. Each function is one
end-to-end test."""

import os
import shutil
import subprocess
import tempfile
import time

import screens
from harness import Display, Game, Image, WindowManager, check, wait_until
from scenarios import close_window, scenario

# The test desktop: 2 × 640 × 480 fits it (with openbox's title bar), 3 × does not.
DESKTOP = (1600, 1000)
FIRST_SIZE = (1280, 960)
# Seconds to wait for a picture: these tests are about sizes, not speed (the
# benchmarks measure that), and a machine busy with other tests is slow.
FIRST_TITLE = 20
PICTURE = 10


def shown_area(width, height):
    """The largest 4:3 rectangle in a window of that size, centred."""
    if width * 3 > height * 4:
        w, h = (2 * height * 4 + 3) // 6, height
    else:
        w, h = width, (2 * width * 3 + 4) // 8
    return (width - w) // 2, (height - h) // 2, w, h


def unscaled(shot):
    """The game's 640 × 480 picture read back from a screenshot of the window
    at any size: the pixel at the centre of each cell of the shown area."""
    x0, y0, w, h = shown_area(shot.width, shot.height)
    pixels = bytearray()
    for y in range(480):
        row = y0 + (2 * y + 1) * h // 960
        for x in range(640):
            pixels += bytes(shot.pixel(x0 + (2 * x + 1) * w // 1280, row))
    return Image(640, 480, bytes(pixels))


def bars_black(shot):
    """Every pixel outside the shown area is black."""
    x0, y0, w, h = shown_area(shot.width, shot.height)
    black = lambda p: max(p) <= 8  # noqa: E731
    bars = [(0, 0, x0, shot.height), (x0 + w, 0, shot.width - x0 - w, shot.height),
            (0, 0, shot.width, y0), (0, y0 + h, shot.width, shot.height - y0 - h)]
    return all(bw <= 0 or bh <= 0 or shot.count_colour(bx, by, bw, bh, black) == bw * bh
               for bx, by, bw, bh in bars)


def shows_title(size):
    """A screenshot of the window at that size, bars black, with the title."""
    return lambda shot: ((shot.width, shot.height) == size and bars_black(shot)
                         and screens.is_title(unscaled(shot)))


class Desktop:
    """An Xvfb display of the test desktop's size with openbox on it."""

    def __init__(self, size=DESKTOP):
        self.display = Display(*size)
        self.wm = WindowManager(self.display)

    def close(self):
        self.wm.close()
        self.display.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def press_alt_enter(game):
    game.xdo("keydown", "alt")
    time.sleep(0.05)
    game.press("Return", after=0.05)
    game.xdo("keyup", "alt")
    time.sleep(0.2)


def wait_size(game, size, what):
    wait_until(lambda: game.window_size() == size, PICTURE, 0.1, what)


def end(game):
    """Closes the window as the window manager's close button does (sticky,
    unlike a key a loaded machine may miss between two frames); the game
    ends with 0 and keeps its settings."""
    close_window(game)
    code = game.wait_exit(20)
    check(code == 0, f"exit code {code} after closing the window")


def settings_env(config):
    return {"XDG_CONFIG_HOME": config}


@scenario
def f11_covers_the_screen_and_restores():
    with Desktop() as desktop, Game(display=desktop.display) as game:
        game.start()
        game.wait_for_screen(shows_title(FIRST_SIZE), FIRST_TITLE, "the title at twice its size")
        shot = game.screenshot()
        x0, y0, _, _ = shown_area(*FIRST_SIZE)
        # Exactly twice: each pixel of the title is a 2 × 2 block.
        for x, y in [(10, 450), (300, 470), (600, 460)]:
            block = {shot.pixel(x0 + 2 * x + dx, y0 + 2 * y + dy) for dx in (0, 1) for dy in (0, 1)}
            check(len(block) == 1, f"pixel {x},{y} is not a 2 × 2 block: {block}")
        game.press("F11")
        wait_size(game, DESKTOP, "full screen")
        game.wait_for_screen(shows_title(DESKTOP), PICTURE, "the title scaled to the screen")
        game.press("F11")
        wait_size(game, FIRST_SIZE, "the old size back")
        game.wait_for_screen(shows_title(FIRST_SIZE), PICTURE, "the title at the old size")
        end(game)


@scenario
def f11_without_a_window_manager_fills_the_screen_and_restores():
    """No window manager to carry out a full screen request: F11 and
    Alt+Enter still cover the screen and give the window back as it was,
    and a start in full screen is left for the remembered window too."""
    screen, window = (1024, 768), (640, 480)
    config = tempfile.mkdtemp(prefix="niku-e2e-config-")
    display = Display(*screen)
    try:
        with Game(display=display, env=settings_env(config)) as game:
            game.start()
            game.wait_for_screen(shows_title(window), FIRST_TITLE, "the title at its own size")
            place = inside_place(game)
            for toggle in (lambda: game.press("F11"), lambda: press_alt_enter(game)):
                toggle()
                wait_size(game, screen, "full screen")
                game.wait_for_screen(shows_title(screen), PICTURE, "the title filling the screen")
                toggle()
                wait_size(game, window, "the window back")
                game.wait_for_screen(shows_title(window), PICTURE, "the title in the window again")
                check(inside_place(game) == place, f"the window back at {inside_place(game)}, not {place}")
            game.press("F11")
            wait_size(game, screen, "full screen at the end")
            end(game)
        with Game(display=display, env=settings_env(config)) as game:
            game.start()
            game.wait_for_screen(shows_title(screen), FIRST_TITLE, "full screen remembered")
            game.press("F11")
            wait_size(game, window, "the remembered window")
            game.wait_for_screen(shows_title(window), PICTURE, "the title in the remembered window")
            end(game)
        with open(os.path.join(config, "niku-matsuri", "settings.txt")) as f:
            text = f.read()
        check("width 640" in text and "height 480" in text and "fullscreen no" in text, text)
    finally:
        display.close()
        shutil.rmtree(config, ignore_errors=True)


@scenario
def alt_enter_on_the_title_keeps_the_title():
    with Desktop() as desktop, Game(display=desktop.display) as game:
        game.start()
        game.wait_for_screen(shows_title(FIRST_SIZE), FIRST_TITLE, "the title")
        press_alt_enter(game)
        wait_size(game, DESKTOP, "full screen after Alt+Enter")
        time.sleep(1.0)
        shot = game.wait_for_screen(shows_title(DESKTOP), PICTURE, "the title, full screen")
        check(screens.cursor_entry(unscaled(shot)) == "start",
              "Alt+Enter chose nothing: the cursor is still on スタート")
        press_alt_enter(game)
        wait_size(game, FIRST_SIZE, "windowed after Alt+Enter again")
        time.sleep(1.0)
        game.wait_for_screen(shows_title(FIRST_SIZE), PICTURE, "still the title")
        end(game)


@scenario
def window_manager_resize_and_full_screen_refit():
    request = os.path.join(os.environ["NIKU_E2E_TOOLS"], "window-message")
    with Desktop() as desktop, Game(display=desktop.display) as game:
        game.start()
        game.wait_for_screen(shows_title(FIRST_SIZE), FIRST_TITLE, "the title")
        for size in [(1000, 600), (700, 900)]:
            game.xdo("windowsize", game.window, str(size[0]), str(size[1]))
            wait_size(game, size, f"the window at {size}")
            game.wait_for_screen(shows_title(size), PICTURE, f"the title refitted to {size}")
        subprocess.run([request, "full-screen", game.window, "add"], env=game.env, check=True, timeout=10)
        wait_size(game, DESKTOP, "full screen at the window manager's request")
        game.wait_for_screen(shows_title(DESKTOP), PICTURE, "the title filling the screen")
        # F11 leaves the window manager's full screen as it leaves its own.
        game.press("F11")
        wait_size(game, (700, 900), "the size before full screen")
        game.wait_for_screen(shows_title((700, 900)), PICTURE, "the title back in the window")
        subprocess.run([request, "full-screen", game.window, "add"], env=game.env, check=True, timeout=10)
        wait_size(game, DESKTOP, "full screen at the window manager's request again")
        subprocess.run([request, "full-screen", game.window, "remove"], env=game.env, check=True, timeout=10)
        wait_size(game, (700, 900), "the window manager's own way back")
        end(game)


@scenario
def size_and_full_screen_remembered():
    config = tempfile.mkdtemp(prefix="niku-e2e-config-")
    try:
        with Desktop() as desktop:
            with Game(display=desktop.display, env=settings_env(config)) as game:
                game.start()
                game.wait_for_screen(shows_title(FIRST_SIZE), FIRST_TITLE, "the title")
                game.xdo("windowsize", game.window, "960", "720")
                wait_size(game, (960, 720), "the window resized")
                game.wait_for_screen(shows_title((960, 720)), PICTURE, "the title refitted")
                end(game)
            with open(os.path.join(config, "niku-matsuri", "settings.txt")) as f:
                text = f.read()
            check("width 960" in text and "height 720" in text and "fullscreen no" in text, text)
            with Game(display=desktop.display, env=settings_env(config)) as game:
                game.start()
                game.wait_for_screen(shows_title((960, 720)), FIRST_TITLE, "the remembered size")
                game.press("F11")
                wait_size(game, DESKTOP, "full screen")
                end(game)
            with Game(display=desktop.display, env=settings_env(config)) as game:
                game.start()
                game.wait_for_screen(shows_title(DESKTOP), FIRST_TITLE, "full screen remembered")
                game.press("F11")
                wait_size(game, (960, 720), "the windowed size remembered with it")
                end(game)
    finally:
        shutil.rmtree(config, ignore_errors=True)


def inside_place(game):
    """Where the inside of the game's window is on the screen, as the X
    server says."""
    out = subprocess.run(["timeout", "10", "xwininfo", "-id", game.window], env=game.env,
                         capture_output=True, text=True).stdout
    place = {}
    for line in out.splitlines():
        for axis in ("X", "Y"):
            if line.strip().startswith(f"Absolute upper-left {axis}:"):
                place[axis] = int(line.split(":")[1])
    check(len(place) == 2, f"no place in {out!r}")
    return place["X"], place["Y"]


@scenario
def window_comes_back_where_it_was_left():
    """Three starts under openbox, under xfwm4 and with no window manager
    each leave the window where the first found it (within a pixel): the
    kept place is the inside of the window, and a frame does not push it
    further at each start."""
    kept = (200, 150)
    for manager in ("openbox", "xfwm4", None):
        config = tempfile.mkdtemp(prefix="niku-e2e-config-")
        os.makedirs(os.path.join(config, "niku-matsuri"))
        with open(os.path.join(config, "niku-matsuri", "settings.txt"), "w") as f:
            f.write(f"x {kept[0]}\ny {kept[1]}\nwidth 640\nheight 480\nfullscreen no\n")
        display = Display(*DESKTOP)
        wm = WindowManager(display, manager) if manager else None
        try:
            places = []
            for start in range(3):
                with Game(display=display, env=settings_env(config)) as game:
                    game.start()
                    game.wait_for_screen(shows_title((640, 480)), FIRST_TITLE, "the title")
                    time.sleep(0.5)
                    places.append(inside_place(game))
                    end(game)
            what = manager or "no window manager"
            check(all(abs(x - kept[0]) <= 1 and abs(y - kept[1]) <= 1 for x, y in places),
                  f"{what}: the window's inside at {places} over three starts, kept at {kept}")
        finally:
            if wm:
                wm.close()
            display.close()
            shutil.rmtree(config, ignore_errors=True)


@scenario
def damaged_settings_file_gives_defaults():
    def damage(folder):
        os.makedirs(os.path.join(folder, "config", "niku-matsuri"))
        with open(os.path.join(folder, "config", "niku-matsuri", "settings.txt"), "wb") as f:
            f.write(b"x 10\ny \xff\xfe\nwidth -5\n" + b"A" * 100000)
    with Desktop() as desktop, Game(display=desktop.display, folder_setup=damage) as game:
        game.start()
        game.wait_for_screen(shows_title(FIRST_SIZE), FIRST_TITLE, "the title at the first start's size")
        lines = game.stderr().strip().splitlines()
        check(len(lines) == 1 and "settings.txt" in lines[0], f"stderr: {lines}")
        end(game)
        text = game.file(os.path.join("config", "niku-matsuri", "settings.txt")).decode()
        check("width 1280" in text and "height 960" in text, f"a good file replaced it: {text}")
