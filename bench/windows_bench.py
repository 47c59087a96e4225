"""The Windows game's figures, measured under Wine on Xvfb beside the Linux
program on the same X server, and printed as rows of the README's table.

    python3 bench/windows_bench.py [linux-build]

Needs ./windows.sh's folder and zip (build-windows/) and a Linux build with
the benchmarks (build/ by default, as ./bench.sh makes it): its program and
its frame_watch. Makes a fresh Wine prefix, measures, and removes it.

- the zip's size;
- start-up: from starting the program to its window showing the title, seen
  from outside through the X server (the window's pixels read every 2 ms
  until the title picture is there), the median and the slowest of ten
  starts, with the Wine server already up (as Windows is when a player
  starts a game), and the first start after the Wine server has ended;
  the Linux program the same way;
- pacing in play: a game started with Enter and its presented frames timed
  by frame_watch, as the Linux benchmarks time them (mean interval, spread,
  99th percentile of the distance from 16.67 ms, intervals over 25 ms),
  Linux and Wine one after the other, twice each.
"""

import ctypes
import ctypes.util
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "windows"))
os.environ.setdefault("NIKU_WINDOWS_PACKAGE", os.path.join(ROOT, "build-windows", "niku-matsuri"))

from wine import EXE, PACKAGE, WinePrefix, copy_package  # noqa: E402  (puts tests/e2e/ on the path)
from harness import Display, Image  # noqa: E402

ZIP = os.path.join(os.path.dirname(PACKAGE), "niku-matsuri-windows.zip")
STARTS = 10
PACING_SECONDS = 30
NICENESS = -11  # as bench/run.py runs everything

# ---- the window's pixels through Xlib ------------------------------------------

X = ctypes.CDLL(ctypes.util.find_library("X11"))
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                         ctypes.POINTER(ctypes.c_uint)]
X.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
X.XFree.argtypes = [ctypes.c_void_p]
X.XGetImage.restype = ctypes.c_void_p
X.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
X.XDestroyImage.argtypes = [ctypes.c_void_p]
X.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
X.XSetErrorHandler.argtypes = [ctypes.c_void_p]
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF
# The strip at the foot of the title that nothing is drawn over (as the
# end-to-end tests' is_title looks at it).
STRIP = (0, 440, 640, 40)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Screen:
    def __init__(self, display):
        X.XSetErrorHandler(ERROR_HANDLER)
        self.connection = X.XOpenDisplay(display.name.encode())
        self.root = X.XDefaultRootWindow(self.connection)
        strip = Image.from_file(os.path.join(PACKAGE, "素材", "title_back.png")).region(*STRIP)
        self.title = bytes(channel for pixel in strip for channel in pixel)
        self.starts = 0

    def game_window(self):
        """The top-level window named Niku Matsuri, or 0."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not X.XQueryTree(self.connection, self.root, ctypes.byref(root), ctypes.byref(parent),
                            ctypes.byref(children), ctypes.byref(count)):
            return 0
        found = 0
        for i in range(count.value):
            name = ctypes.c_char_p()
            if X.XFetchName(self.connection, children[i], ctypes.byref(name)) and name.value:
                if name.value.startswith(b"Niku Matsuri"):
                    found = children[i]
                X.XFree(name)
            if found:
                break
        if children:
            X.XFree(children)
        return found

    def shows_title(self, window):
        image = X.XGetImage(self.connection, window, *STRIP, ALL_PLANES, Z_PIXMAP)
        if not image:
            return False
        info = XImage.from_address(image)
        raw = ctypes.string_at(info.data, info.bytes_per_line * info.height)
        X.XDestroyImage(image)
        if info.bits_per_pixel != 32:
            return False
        # BGRX to RGB, then the mean difference per channel.
        pixels = bytearray()
        for row in range(info.height):
            line = raw[row * info.bytes_per_line:row * info.bytes_per_line + 4 * info.width]
            pixels += bytes(c for i in range(0, len(line), 4) for c in (line[i + 2], line[i + 1], line[i]))
        difference = sum(abs(a - b) for a, b in zip(pixels, self.title)) / len(self.title)
        return difference < 10

    def time_to_title(self, command, env, cwd, timeout=30):
        """Starts the command; the seconds until its window shows the title.
        Each start takes a lock of its own: a copy just killed may hold the
        last one a moment longer than its window lives."""
        self.starts += 1
        env = dict(env, NIKU_MATSURI_LOCK=os.path.join(cwd, f"lock-{self.starts}"))
        started = time.monotonic()
        process = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            window = 0
            while time.monotonic() - started < timeout:
                if process.poll() is not None:
                    raise RuntimeError(f"{command[0]} ended with {process.returncode} before its title")
                window = window or self.game_window()
                if window and self.shows_title(window):
                    return time.monotonic() - started
                time.sleep(0.002)
            raise RuntimeError(f"{command[0]}: no title within {timeout} s")
        finally:
            process.kill()
            process.wait()
            X.XSync(self.connection, 0)
            while self.game_window():
                time.sleep(0.05)


# ---- the programs ---------------------------------------------------------------

class Programs:
    """The Linux program and the Windows one, each in a folder of its own."""

    def __init__(self, build, prefix, display):
        self.folder = tempfile.mkdtemp(prefix="niku-windows-bench-")
        self.linux_dir = os.path.join(self.folder, "linux")
        self.wine_dir = os.path.join(self.folder, "windows")
        copy_package(self.wine_dir)
        os.makedirs(self.linux_dir)
        for part in ("素材", "音楽"):
            shutil.copytree(os.path.join(PACKAGE, part), os.path.join(self.linux_dir, part))
        self.linux_program = os.path.join(build, "game", "niku-matsuri")
        self.frame_watch = os.path.join(build, "bench", "frame_watch")
        base = {"DISPLAY": display.name, "SDL_AUDIODRIVER": "dummy"}
        self.linux_env = dict(os.environ, SDL_VIDEODRIVER="x11", NIKU_MATSURI_LOCK=os.path.join(self.folder, "lock"),
                              XDG_CONFIG_HOME=os.path.join(self.folder, "config"), **base)
        self.wine_env = dict(prefix.env, **base)

    def linux(self):
        return [self.linux_program], self.linux_env, self.linux_dir

    def wine(self):
        return ["wine", os.path.join(self.wine_dir, EXE)], self.wine_env, self.wine_dir

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def pacing(programs, which, name):
    """frame_watch's figures for PACING_SECONDS of a game started with Enter."""
    command, env, cwd = which()
    env = dict(env, NIKU_MATSURI_LOCK=os.path.join(cwd, f"lock-{name}-{time.monotonic_ns()}"))
    process = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        xdo = ["timeout", "10", "xdotool"]
        window = ""
        deadline = time.monotonic() + 30
        while not window and time.monotonic() < deadline:
            window = subprocess.run(xdo + ["search", "--onlyvisible", "--name", "Niku Matsuri"], env=env,
                                    capture_output=True, text=True).stdout.split("\n")[0]
            time.sleep(0.2)
        time.sleep(3)  # the title, settled
        subprocess.run(xdo + ["windowfocus", "--sync", window], env=env, check=True)
        subprocess.run(xdo + ["keydown", "Return"], env=env, check=True)
        time.sleep(0.1)
        subprocess.run(xdo + ["keyup", "Return"], env=env, check=True)
        time.sleep(3)  # READY and GO
        out = subprocess.run([programs.frame_watch, str(process.pid), name, str(PACING_SECONDS)], env=env,
                             capture_output=True, text=True, timeout=PACING_SECONDS + 60)
        if out.returncode != 0:
            raise RuntimeError(f"frame_watch: {out.stderr.strip()}")
        figures = {}
        for line in out.stdout.splitlines():
            parts = line.split()
            if len(parts) == 3 and parts[0] == "figure":
                figures[parts[1].rsplit(".", 1)[1]] = float(parts[2])
        return figures
    finally:
        process.kill()
        process.wait()


def main(arguments):
    build = os.path.abspath(arguments[0] if arguments else os.path.join(ROOT, "build"))
    for needed in (os.path.join(PACKAGE, EXE), ZIP, os.path.join(build, "game", "niku-matsuri"),
                   os.path.join(build, "bench", "frame_watch")):
        if not os.path.exists(needed):
            sys.exit(f"windows_bench: no {needed} (run ./windows.sh, and ./bench.sh or ./test.sh)")
    try:
        os.setpriority(os.PRIO_PROCESS, 0, NICENESS)
    except OSError:
        pass
    display = Display()
    prefix = WinePrefix()
    programs = Programs(build, prefix, display)
    rows = []
    try:
        rows.append(("Windows: the zip a player downloads", f"{os.path.getsize(ZIP) / 1e6:.2f} MB", "≤ 15 MB"))
        screen = Screen(display)
        for label, which, budget in (("Windows under Wine", programs.wine, "≤ 1.5 s"),
                                     ("Linux, measured the same way", programs.linux, "")):
            screen.time_to_title(*which())  # the files into the page cache, Wine's services up
            times = sorted(screen.time_to_title(*which()) for _ in range(STARTS))
            rows.append((f"{label}: start to the title on the screen, median of {STARTS}",
                         f"{statistics.median(times) * 1000:.0f} ms", budget))
            rows.append((f"{label}: start to the title on the screen, slowest of {STARTS}",
                         f"{times[-1] * 1000:.0f} ms", ""))
        cold = []
        for _ in range(3):
            prefix.wait()
            cold.append(screen.time_to_title(*programs.wine()))
        rows.append(("Windows under Wine: start to the title with no Wine server running, median of 3",
                     f"{statistics.median(cold) * 1000:.0f} ms", ""))
        runs = {"wine": [], "linux": []}
        # Linux first: Wine's own services, started anew by the last cold
        # start, settle meanwhile.
        for _ in range(2):
            runs["linux"].append(pacing(programs, programs.linux, "linux"))
            runs["wine"].append(pacing(programs, programs.wine, "wine"))
        for key, label in (("wine", "Windows under Wine"), ("linux", "Linux, beside it")):
            for figure, what, unit in (("mean_ms", "mean interval", "ms"), ("sd_ms", "spread (standard deviation)", "ms"),
                                       ("deviation_p99_ms", "99th percentile of \\|interval − 16.67 ms\\|", "ms")):
                values = ", ".join(f"{run[figure]:.2f}" for run in runs[key])
                rows.append((f"{label}: frame pacing, {PACING_SECONDS} s of play: {what}", f"{values} {unit}", ""))
            over = ", ".join(f"{run['over25']:.0f} of {run['intervals']:.0f}" for run in runs[key])
            rows.append((f"{label}: frame pacing, {PACING_SECONDS} s of play: intervals over 25 ms", over, ""))
    finally:
        programs.close()
        prefix.close()
        display.close()
    print("| What | Measured | Budget |")
    print("|---|---|---|")
    for what, measured, budget in rows:
        print(f"| {what} | {measured} | {budget} |")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
