"""The Windows game run as a player runs it, under Wine, in Xvfb.

A run of the tests (or of the benchmarks) makes one fresh Wine prefix, the
Windows installation Wine keeps in a folder (20 to 30 s and some 700 MB),
and removes it at the end. Each game gets a fresh copy of the package's
folder, its own lock name and the run's X server; keys, screenshots and
screen comparisons are those of the end-to-end tests (tests/e2e/).

Wine's ANSI code page is left at what the C locale gives it (1252), not
Japanese: names such as 素材 open only through the wide-character calls.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from harness import Game, check, wait_until  # noqa: E402
import screens  # noqa: E402

PACKAGE = os.environ.get("NIKU_WINDOWS_PACKAGE", "")
EXE = "niku-matsuri.exe"


class WinePrefix:
    """A fresh Wine prefix in a temporary folder, made once; its processes
    (wineserver, the services) ended and the folder removed at close."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="niku-wine-")
        self.env = dict(os.environ)
        self.env.update({
            "WINEPREFIX": os.path.join(self.folder, "prefix"),
            "WINEDEBUG": "-all",
            # No Mono or Gecko installer dialogs, no ALSA or PulseAudio
            # probes: the game's sound goes to SDL's own drivers.
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winealsa.drv,winepulse.drv=d",
            "LANG": "C.UTF-8",
        })
        for name in ("LC_ALL", "LC_CTYPE", "DISPLAY", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        subprocess.run(["wineboot", "-i"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300, check=True)
        self.wait()

    def wait(self):
        """Waits until every process of the prefix has ended and its server
        with them."""
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=120, check=True)

    def code_page(self):
        """The ANSI code page the prefix gives programs."""
        out = subprocess.run(
            ["wine", "reg", "query", r"HKLM\System\CurrentControlSet\Control\Nls\CodePage", "/v", "ACP"],
            env=self.env, capture_output=True, text=True, timeout=60).stdout
        words = out.split()
        return words[-1] if words else ""

    def app_data(self):
        """%APPDATA%\\niku-matsuri as a Linux path."""
        found = glob.glob(os.path.join(self.env["WINEPREFIX"], "drive_c", "users", "*", "AppData",
                                       "Roaming"))
        check(len(found) == 1, f"no single roaming application data folder: {found}")
        return os.path.join(found[0], "niku-matsuri")

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=60)
        shutil.rmtree(self.folder, ignore_errors=True)


def copy_package(target):
    """The package's folder, as a player unpacks it, at `target`."""
    check(os.path.exists(os.path.join(PACKAGE, EXE)), f"no {EXE} in {PACKAGE!r} (run ./windows.sh)")
    shutil.copytree(PACKAGE, target)


class WineGame(Game):
    """niku-matsuri.exe under Wine in a fresh copy of the package's folder.

    folder_name: the name of the game's folder (its parent is a fresh
    temporary folder); cwd: where it is started from ("" for the game's
    folder, as Explorer starts it)."""

    def __init__(self, prefix, display, audio="dummy", env=None, folder_name="niku-matsuri",
                 cwd=""):
        self.parent = tempfile.mkdtemp(prefix="niku-windows-")
        self.folder = os.path.join(self.parent, folder_name)
        copy_package(self.folder)
        self.cwd = cwd or self.folder
        self.own_display = False
        self.display = display
        self.env = dict(prefix.env)
        self.env.update({
            "DISPLAY": display.name,
            "SDL_AUDIODRIVER": audio,
            "NIKU_MATSURI_LOCK": os.path.basename(self.parent),
        })
        if env:
            self.env.update(env)
        self.process = None
        self.window = None
        self.stderr_path = os.path.join(self.parent, "stderr.txt")

    def start(self, wait_for_window=True, command=None):
        """Starts the game (or a command that runs it) from its cwd."""
        self.started_at = time.monotonic()
        self._stderr = open(self.stderr_path, "wb")
        self.process = subprocess.Popen(
            command or ["wine", os.path.join(self.folder, EXE)], cwd=self.cwd, env=self.env,
            stdout=subprocess.DEVNULL, stderr=self._stderr)
        if wait_for_window:
            self.window = wait_until(self._focused_window, 60, 0.1, "the game window")
        return self

    def close(self):
        self.kill()
        if hasattr(self, "_stderr"):
            self._stderr.close()
        shutil.rmtree(self.parent, ignore_errors=True)

    def __exit__(self, *exc):
        if exc[0] is not None and os.environ.get("NIKU_E2E_KEEP"):
            print(f"kept {self.parent}")
            self.kill()
            return
        self.close()


# The scenarios of a run, by name (run.py runs them).
SCENARIOS = {}


def scenario(function):
    SCENARIOS[function.__name__] = function
    return function


def settled_title(game):
    """The title once every logo letter has come down and landed."""
    game.wait_for_screen(lambda s: screens.is_title(s) and all(screens.letter_shown(s, i) for i in range(1, 6)),
                         25, "the title with all five letters")
    time.sleep(1)
    return game.screenshot()


def same_picture(shot, reference, what):
    difference = shot.difference(reference, 0, 0, 640, 480)
    check(difference < 0.5, f"{what}: the window differs from the Linux program's by {difference:.2f} "
                            "on average per channel")


__all__ = ["WinePrefix", "WineGame", "PACKAGE", "EXE", "copy_package", "SCENARIOS", "scenario",
           "settled_title", "same_picture"]
