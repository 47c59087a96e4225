"""The game's window on its X server, as a person meets it: found and
given the focus, keys pressed on it (real X key events from xdotool, held
for about 100 ms as a finger would), its message boxes closed with Return,
and screenshots of it taken until the screen a test waits for shows."""

import os
import subprocess
import tempfile
import time

from checks import Failure, wait_until
from image import Image


class GameWindow:
    """What Game does through the X server: self.process is the program,
    self.env its environment (DISPLAY among it), self.stderr() what it has
    written there, self.window its window."""

    def _focused_window(self):
        window = self._find_window()
        if window is None:
            return None
        focus = subprocess.run(["timeout", "10", "xdotool", "windowfocus", "--sync", window],
                               env=self.env, capture_output=True)
        return window if focus.returncode == 0 else None

    def _find_window(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended with {self.process.returncode}: "
                          f"{self.stderr()}")
        out = self.xdo("search", "--onlyvisible", "--classname", "niku-matsuri",
                       check_result=False)
        if not out:
            out = self.xdo("search", "--onlyvisible", "--name", "Niku Matsuri",
                           check_result=False)
        ids = out.split()
        return ids[0] if ids else None

    def xdo(self, *args, check_result=True):
        result = subprocess.run(
            ["timeout", "10", "xdotool", *args], env=self.env,
            capture_output=True, text=True)
        if check_result and result.returncode != 0:
            raise Failure(f"xdotool {' '.join(args)} failed: {result.stderr}")
        return result.stdout.strip()

    def press(self, key, hold=0.1, after=0.15):
        """Presses and releases a key (an X keysym name such as Down)."""
        self.xdo("keydown", key)
        time.sleep(hold)
        self.xdo("keyup", key)
        time.sleep(after)

    # The title of the game's message boxes (a failed start, a second copy,
    # a record not kept); the game's window is "Niku Matsuri" alone.
    MESSAGE_BOX_TITLE = "肉祭り Niku Matsuri"

    def _shown_message_box(self):
        """The id of the visible message box, or None. (xdotool cannot match
        the box's name, which SDL sets in UTF-8 only: xwininfo reads it.)"""
        out = subprocess.run(["timeout", "10", "xwininfo", "-root", "-children"], env=self.env,
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            words = line.split(None, 1)
            if len(words) == 2 and words[1].startswith(f'"{self.MESSAGE_BOX_TITLE}"'):
                state = subprocess.run(["timeout", "10", "xwininfo", "-id", words[0]], env=self.env,
                                       capture_output=True, text=True).stdout
                if "IsViewable" in state:
                    return words[0]
        return None

    def message_box(self, timeout=20):
        """The game's message box, once it is shown: its window id."""
        def shown():
            box = self._shown_message_box()
            if box is None and self.process.poll() is not None:
                raise Failure(f"the program ended with {self.process.returncode} and no message box: "
                              f"{self.stderr()}")
            return box
        return wait_until(shown, timeout, 0.1, "the message box")

    def close_message_box(self, timeout=20):
        """Waits for the game's message box and closes it with Return, as a
        player would; the box must be gone afterwards."""
        box = self.message_box(timeout)
        # Without a window manager nothing gives the new box the keyboard.
        self.xdo("windowfocus", "--sync", box, check_result=False)
        time.sleep(0.2)
        self.press("Return")
        wait_until(lambda: self._shown_message_box() is None, 10, 0.1, "the message box to close")

    # --- looking -------------------------------------------------------------

    def screenshot(self):
        data = subprocess.run(
            ["timeout", "10", "import", "-window", self.window, "-depth", "8", "ppm:-"],
            env=self.env, capture_output=True, check=True).stdout
        return Image.from_ppm(data)

    def window_size(self):
        out = self.xdo("getwindowgeometry", self.window)
        for line in out.splitlines():
            if "Geometry:" in line:
                w, h = line.split("Geometry:")[1].strip().split("x")
                return int(w), int(h)
        raise Failure(f"no geometry in {out!r}")

    def wait_for_screen(self, predicate, timeout=10, what="screen"):
        """Takes screenshots until predicate(image) holds; returns the image.
        On a timeout the last screenshot is kept for a look."""
        last = []

        def attempt():
            try:
                shot = self.screenshot()
            except subprocess.CalledProcessError:
                # Not viewable yet, or replaced: look for the window again.
                self.window = self._find_window() or self.window
                return None
            last[:] = [shot]
            return shot if predicate(shot) else None
        try:
            return wait_until(attempt, timeout, 0.1, what)
        except Failure as failure:
            if last:
                kept = os.path.join(tempfile.gettempdir(), f"niku-e2e-last-{os.getpid()}.ppm")
                last[0].save(kept)
                raise Failure(f"{failure} (last screenshot: {kept})") from None
            raise
