"""Plays the real game under Xvfb, the way a person would.

Each scenario gets its own X server (on a display it picks itself, so tests
can run side by side), a fresh folder holding the built pictures and sounds,
and its own single-instance lock. Keys are real X key events from xdotool,
held for about 100 ms as a finger would; screenshots are taken of the game's
window and compared with the pictures the game draws.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

BUILD_GAME_DIR = os.environ.get("NIKU_GAME_DIR", "")
PROGRAM = os.path.join(BUILD_GAME_DIR, "niku-matsuri")
PICTURES = "素材"
SOUNDS = "音楽"


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(predicate, timeout, step=0.05, what="condition"):
    """Polls predicate until it returns a true value; returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(step)


def run_by_name(table, what):
    """The command line of a test runner: runs the one entry of the table the
    single argument names; 0 when it passed, 1 when it failed, 2 when no
    such entry exists."""
    if len(sys.argv) != 2 or sys.argv[1] not in table:
        print(f"{what}:", " ".join(sorted(table)))
        return 2
    try:
        table[sys.argv[1]]()
    except AssertionError as failure:
        traceback.print_exc()
        print(f"FAILED: {failure}")
        return 1
    print("passed")
    return 0


class Image:
    """An RGB picture read from a binary PPM."""

    def __init__(self, width, height, pixels):
        self.width = width
        self.height = height
        self.pixels = pixels  # bytes, 3 per pixel, rows top to bottom

    @staticmethod
    def from_ppm(data):
        # P6 <w> <h> <max>\n<bytes>; fields separated by white space.
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        check(fields[0] == b"P6", "not a binary PPM")
        width, height = int(fields[1]), int(fields[2])
        check(fields[3] == b"255", "expected 8 bits per sample")
        pos += 1
        return Image(width, height, data[pos:pos + width * height * 3])

    @staticmethod
    def from_file(path):
        """Decodes any picture ImageMagick reads, flattened onto black as the
        game draws its pictures over a cleared buffer."""
        data = subprocess.run(
            ["convert", path, "-background", "black", "-flatten", "-depth", "8", "ppm:-"],
            check=True, capture_output=True, timeout=30).stdout
        return Image.from_ppm(data)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def region(self, x, y, w, h):
        """The pixels of a rectangle, clipped to the picture."""
        out = []
        for row in range(max(0, y), min(self.height, y + h)):
            for col in range(max(0, x), min(self.width, x + w)):
                out.append(self.pixel(col, row))
        return out

    def difference(self, other, x, y, w, h):
        """Mean absolute channel difference between the same rectangle of
        this picture and the other."""
        a = self.region(x, y, w, h)
        b = other.region(x, y, w, h)
        check(len(a) == len(b) and a, "regions of different sizes")
        total = sum(abs(p[c] - q[c]) for p, q in zip(a, b) for c in range(3))
        return total / (3 * len(a))

    def count_colour(self, x, y, w, h, predicate):
        return sum(1 for p in self.region(x, y, w, h) if predicate(p))

    def save(self, path):
        with open(path, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (self.width, self.height))
            f.write(self.pixels)


def reference(name):
    """A built picture of the game, as the game draws it over black."""
    return Image.from_file(os.path.join(BUILD_GAME_DIR, PICTURES, name))


def stop_server(process):
    """Ends a server the tests started (Xvfb, openbox): politely, then not."""
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(5)


class Display:
    """An Xvfb server on a free display number."""

    def __init__(self, width=640, height=480, options=()):
        """options: further Xvfb options, such as ("-ardelay", "5000")."""
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{width}x{height}x24", "-nolisten", "tcp", "-noreset", *options],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        check(number.strip(), "Xvfb did not start")
        self.name = ":" + number.decode().strip()

    def close(self):
        stop_server(self.process)


class WindowManager:
    """A window manager on a display (openbox unless named: xfwm4 too), for
    what only a window manager does: full screen, maximise, focus moving
    between windows, a window over ours, a frame around it."""

    COMMANDS = {
        "openbox": ["openbox", "--sm-disable"],
        # xfwm4 reads its settings through xfconf, on a session bus of its own.
        "xfwm4": ["dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"],
    }

    def __init__(self, display, name="openbox"):
        env = dict(os.environ, DISPLAY=display.name)
        # An empty configuration folder: the window manager's defaults, not
        # the user's.
        self.home = tempfile.mkdtemp(prefix=f"niku-{name}-")
        env["XDG_CONFIG_HOME"] = self.home
        self.process = subprocess.Popen(
            self.COMMANDS[name], env=env, start_new_session=True,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # It owns the screen once it has set _NET_SUPPORTING_WM_CHECK.
        wait_until(lambda: b"window id" in subprocess.run(
            ["timeout", "5", "xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
            env=env, capture_output=True).stdout, 10, 0.05, name)

    def close(self):
        # The whole session: the window manager and the bus it started.
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        stop_server(self.process)
        shutil.rmtree(self.home, ignore_errors=True)


class Game:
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

    def file(self, name):
        path = os.path.join(self.folder, name)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()
