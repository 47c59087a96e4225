"""Plays the real game under Xvfb, the way a person would.

Each scenario gets its own X server (on a display it picks itself, so tests
can run side by side), a fresh folder holding the built pictures and sounds,
and its own single-instance lock. Keys are real X key events from xdotool,
held for about 100 ms as a finger would; screenshots are taken of the game's
window and compared with the pictures the game draws.

This file holds the game's process in its folder (Game) and where the built
game lies; the tests take every part from here: the checks (checks.py), the
pictures (image.py), the X servers (xserver.py) and what Game does through
its window (game_window.py).
"""

import os
import shutil
import signal
import subprocess
import tempfile
import time

from checks import Failure, check, run_by_name, wait_until
from game_window import GameWindow
from image import Image
from xserver import Display, WindowManager, stop_server

__all__ = ["BUILD_GAME_DIR", "PROGRAM", "PICTURES", "SOUNDS", "Failure", "check", "wait_until",
           "run_by_name", "Image", "reference", "stop_server", "Display", "WindowManager", "Game"]

BUILD_GAME_DIR = os.environ.get("NIKU_GAME_DIR", "")
PROGRAM = os.path.join(BUILD_GAME_DIR, "niku-matsuri")
PICTURES = "素材"
SOUNDS = "音楽"


def reference(name):
    """A built picture of the game, as the game draws it over black."""
    return Image.from_file(os.path.join(BUILD_GAME_DIR, PICTURES, name))


class Game(GameWindow):
    """The real program in a fresh folder on its own display."""

    def __init__(self, audio="dummy", env=None, folder_setup=None, display=None):
        check(os.path.exists(PROGRAM), f"no program at {PROGRAM}")
        self.folder = tempfile.mkdtemp(prefix="niku-e2e-")
        for part in (PICTURES, SOUNDS):
            shutil.copytree(os.path.join(BUILD_GAME_DIR, part),
                            os.path.join(self.folder, part))
        if folder_setup:
            folder_setup(self.folder)
        self.own_display = display is None
        self.display = display or Display()
        self.env = dict(os.environ)
        self.env.update({
            "DISPLAY": self.display.name,
            "SDL_VIDEODRIVER": "x11",
            "SDL_AUDIODRIVER": audio,
            "NIKU_MATSURI_LOCK": os.path.join(self.folder, "niku.lock"),
            # What the game keeps between runs stays in the test's folder.
            "XDG_CONFIG_HOME": os.path.join(self.folder, "config"),
            "XDG_DATA_HOME": os.path.join(self.folder, "data"),
        })
        self.env.pop("WAYLAND_DISPLAY", None)
        if env:
            self.env.update(env)
        self.process = None
        self.window = None
        self.stderr_path = os.path.join(self.folder, "stderr.txt")

    # --- running -------------------------------------------------------------

    def start(self, wait_for_window=True, command=None):
        """Starts the program (or the given command, which runs it)."""
        self.started_at = time.monotonic()
        self._stderr = open(self.stderr_path, "wb")
        self.process = subprocess.Popen(
            command or [PROGRAM], cwd=self.folder, env=self.env,
            stdout=subprocess.DEVNULL, stderr=self._stderr)
        if wait_for_window:
            # SDL may replace its first window (a renderer that needs another
            # kind of window): settle on one that takes the focus.
            self.window = wait_until(self._focused_window, 60, 0.1, "the game window")
        return self

    def wait_exit(self, timeout=10):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {timeout} s")

    def running(self):
        return self.process.poll() is None

    def stderr(self):
        try:
            with open(self.stderr_path, "rb") as f:
                return f.read().decode(errors="replace")
        except OSError:
            return ""

    def kill(self, sig=signal.SIGKILL):
        if self.process and self.process.poll() is None:
            self.process.send_signal(sig)
            self.process.wait(10)

    def close(self):
        self.kill()
        if self.own_display:
            self.display.close()
        if hasattr(self, "_stderr"):
            self._stderr.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if exc[0] is not None and os.environ.get("NIKU_E2E_KEEP"):
            print(f"kept {self.folder}")
            return
        self.close()

    # --- its folder ----------------------------------------------------------

    def file(self, name):
        path = os.path.join(self.folder, name)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()
