"""The game as a player installs it: cmake --install into a temporary
folder, the Debian package, the program's command line and where it finds
its files. Run one check with `python3 run.py <name>`; ctest runs each as its
own test. NIKU_BUILD_DIR names the build folder, NIKU_GAME_DIR its game/."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from harness import Display, Game, check, run_by_name  # noqa: E402
from scenarios import start_game_from_title, wait_for_result, quit_with_escape  # noqa: E402

BUILD_DIR = os.environ.get("NIKU_BUILD_DIR", "")
BUILT_PROGRAM = os.path.join(os.environ.get("NIKU_GAME_DIR", ""), "niku-matsuri")
APP_ID = "io.github.nikumatsuri.NikuMatsuri"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
CHECKS = {}


def check_named(function):
    CHECKS[function.__name__] = function
    return function


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=120, **kwargs)


class Installed:
    """cmake --install of the build folder with prefix /usr into a fresh
    DESTDIR: the tree a package would hold, at a place it was not built for."""

    def __init__(self):
        self.destdir = tempfile.mkdtemp(prefix="niku-install-")
        result = run(["cmake", "--install", BUILD_DIR, "--prefix", "/usr"],
                     env=dict(os.environ, DESTDIR=self.destdir))
        check(result.returncode == 0, f"cmake --install failed: {result.stderr}")
        self.root = os.path.join(self.destdir, "usr")
        self.program = os.path.join(self.root, "bin", "niku-matsuri")

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def close(self):
        shutil.rmtree(self.destdir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def without_content(folder):
    """A folder unrelated to the game: the harness's copies taken away."""
    for part in ("素材", "音楽"):
        shutil.rmtree(os.path.join(folder, part))


def released_version(metainfo):
    with open(metainfo, encoding="utf-8") as f:
        found = re.search(r'<release version="([^"]+)"', f.read())
    check(found, "no release in the metainfo")
    return found.group(1)


def window_icon_size(game):
    """Width and height of the first picture in the window's _NET_WM_ICON."""
    out = run(["timeout", "10", "xprop", "-id", game.window, "_NET_WM_ICON"], env=game.env).stdout
    numbers = re.findall(r"\d+", out.split("=", 1)[1]) if "=" in out else []
    check(len(numbers) >= 2, f"the window has no icon: {out.strip()!r}")
    return int(numbers[0]), int(numbers[1])


@check_named
def installed_game_plays_and_keeps_its_best_weight():
    with Installed() as tree:
        for name in ("素材/back.png", "素材/ki.png", "音楽/main_back.mp3", "niku-matsuri.png"):
            check(os.path.isfile(tree.path("share", "niku-matsuri", name)), f"{name} not installed")
        for size in ICON_SIZES:
            icon = tree.path("share", "icons", "hicolor", f"{size}x{size}", "apps", "niku-matsuri.png")
            check(os.path.isfile(icon), f"no {size}x{size} icon")
        check(os.path.isfile(tree.path("share", "icons", "hicolor", "scalable", "apps", "niku-matsuri.svg")),
              "no scalable icon")
        check(os.path.isfile(tree.path("share", "man", "man6", "niku-matsuri.6.gz")), "no manual page")
        desktop = tree.path("share", "applications", f"{APP_ID}.desktop")
        metainfo = tree.path("share", "metainfo", f"{APP_ID}.metainfo.xml")
        result = run(["desktop-file-validate", desktop])
        check(result.returncode == 0 and not result.stdout.strip(),
              f"desktop-file-validate: {result.stdout}{result.stderr}")
        result = run(["appstreamcli", "validate", "--no-net", metainfo])
        check(result.returncode == 0, f"appstreamcli validate: {result.stdout}{result.stderr}")
        version = run([tree.program, "--version"]).stdout.split()
        check(version == ["niku-matsuri", released_version(metainfo)],
              f"--version says {version}, the metainfo's newest release differs")

        with Game(folder_setup=without_content) as game:
            data = os.path.join(game.folder, "data")
            game.start(command=[tree.program])
            check(window_icon_size(game) == (64, 64), "the window's icon is not the game's 64 x 64")
            start_game_from_title(game)
            wait_for_result(game)
            stored = os.path.join(data, "niku-matsuri", "hiscore.txt")
            check(os.path.isfile(stored), f"no hiscore.txt under XDG_DATA_HOME: {os.listdir(game.folder)}")
            check(game.file("hiscore.txt") is None, "hiscore.txt written in the working folder")
            quit_with_escape(game)


@check_named
def where_the_files_are():
    # Nowhere: the program alone in a folder, started from an empty one. The
    # choice comes before the display is opened.
    work = tempfile.mkdtemp(prefix="niku-nowhere-")
    try:
        os.makedirs(os.path.join(work, "bin"))
        os.makedirs(os.path.join(work, "elsewhere"))
        alone = os.path.join(work, "bin", "niku-matsuri")
        shutil.copy(BUILT_PROGRAM, alone)
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "data"))
        # No display at all: no message box is tried, the one line stays.
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
            env.pop(name, None)
        result = run([alone], cwd=os.path.join(work, "elsewhere"), env=env)
        lines = result.stderr.strip().splitlines()
        check(result.returncode == 255, f"exit code {result.returncode} without the files")
        check(len(lines) == 1 and os.path.join(work, "elsewhere") in lines[0]
              and os.path.join(work, "share", "niku-matsuri") in lines[0],
              f"not one line naming both places: {lines}")
        check(not os.path.exists(os.path.join(work, "data")), "a data folder was made")
    finally:
        shutil.rmtree(work, ignore_errors=True)

    display = Display()
    try:
        with Installed() as tree:
            portable_folder_wins(tree, display)
            no_place_for_the_best_weight(tree, display)
    finally:
        display.close()


def portable_folder_wins(tree, display):
    """A folder holding 素材/ and 音楽/ wins over the installed files: its
    empty 素材/ has no background, so the start fails on back.png."""
    def empty_content(folder):
        without_content(folder)
        for part in ("素材", "音楽"):
            os.makedirs(os.path.join(folder, part))
    with Game(folder_setup=empty_content, display=display) as game:
        game.start(wait_for_window=False, command=[tree.program])
        game.close_message_box()
        code = game.wait_exit(15)
        check(code == 255 and "back.png" in game.stderr(),
              f"the portable folder was not used: {code} {game.stderr()!r}")
        check(not os.path.exists(os.path.join(game.folder, "data", "niku-matsuri")),
              "a portable start made the data folder")


def no_place_for_the_best_weight(tree, display):
    """Installed, with XDG_DATA_HOME a file: one line, -1."""
    def data_home_is_a_file(folder):
        without_content(folder)
        with open(os.path.join(folder, "data"), "w") as f:
            f.write("in the way")
    with Game(folder_setup=data_home_is_a_file, display=display) as game:
        game.start(wait_for_window=False, command=[tree.program])
        game.close_message_box()
        code = game.wait_exit(15)
        lines = game.stderr().strip().splitlines()
        check(code == 255 and len(lines) == 1 and "best weight" in lines[0],
              f"with XDG_DATA_HOME a file: {code} {lines}")


@check_named
def program_options():
    env = dict(os.environ)
    # No display: an option that opened the window would fail with -1.
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        env.pop(name, None)
    # arguments, exit code, start of standard output, what the error line names
    cases = [
        (["--help"], 0, "Usage: niku-matsuri", None),
        (["-h"], 0, "Usage: niku-matsuri", None),
        (["--version"], 0, "niku-matsuri ", None),
        (["-V"], 0, "niku-matsuri ", None),
        (["--fullscreen"], 2, "", "unknown option '--fullscreen'"),
        (["level2"], 2, "", "unexpected argument 'level2'"),
        (["--help", "--bogus"], 2, "", "unknown option '--bogus'"),
        (["--help", "--version"], 2, "", "one option at a time"),
    ]
    for arguments, code, out_start, named in cases:
        error_lines = 0 if named is None else 1
        result = run([BUILT_PROGRAM, *arguments], env=env, cwd=tempfile.gettempdir())
        lines = result.stderr.strip().splitlines()
        check(result.returncode == code, f"{arguments}: exit code {result.returncode}, expected {code}")
        check(result.stdout.startswith(out_start) and (code == 0) == bool(result.stdout),
              f"{arguments}: stdout {result.stdout!r}")
        check(len(lines) == error_lines, f"{arguments}: stderr {lines}")
        if error_lines:
            check(lines[0].startswith("niku-matsuri: ") and named in lines[0] and "--help" in lines[0],
                  f"{arguments}: {lines[0]!r}")


@check_named
def debian_package():
    work = tempfile.mkdtemp(prefix="niku-deb-")
    try:
        result = run(["cpack", "-G", "DEB", "-B", work], cwd=BUILD_DIR)
        check(result.returncode == 0, f"cpack failed: {result.stdout}{result.stderr}")
        arch = run(["dpkg", "--print-architecture"]).stdout.strip()
        version = run([BUILT_PROGRAM, "--version"]).stdout.split()[1]
        deb = os.path.join(work, f"niku-matsuri_{version}_{arch}.deb")
        check(os.path.isfile(deb), f"no {os.path.basename(deb)} in {os.listdir(work)}")

        depends = run(["dpkg-deb", "-f", deb, "Depends"]).stdout
        names = {part.strip().split(" ")[0] for part in depends.split(",")}
        for needed in ("fonts-noto-cjk", "fonts-mplus", "fonts-vlgothic", "libc6"):
            check(needed in names, f"Depends lacks {needed}: {depends}")
        for library in ("libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-mixer-2.0-0", "libsdl2-ttf-2.0-0"):
            check(library in names, f"Depends lacks {library}: {depends}")

        unpacked = os.path.join(work, "unpacked")
        result = run(["dpkg-deb", "-x", deb, unpacked])
        check(result.returncode == 0, f"dpkg-deb -x: {result.stderr}")
        for name in ("usr/games/niku-matsuri", "usr/share/niku-matsuri/素材/back.png",
                     "usr/share/niku-matsuri/音楽/title_back.mp3", "usr/share/niku-matsuri/niku-matsuri.png",
                     f"usr/share/applications/{APP_ID}.desktop", f"usr/share/metainfo/{APP_ID}.metainfo.xml",
                     "usr/share/icons/hicolor/48x48/apps/niku-matsuri.png",
                     "usr/share/icons/hicolor/scalable/apps/niku-matsuri.svg",
                     "usr/share/man/man6/niku-matsuri.6.gz",
                     "usr/share/doc/niku-matsuri/copyright", "usr/share/doc/niku-matsuri/changelog.gz"):
            check(os.path.isfile(os.path.join(unpacked, name)), f"{name} not in the package")
        described = run(["file", os.path.join(unpacked, "usr/games/niku-matsuri")]).stdout
        check(", stripped" in described, f"the program is not stripped: {described}")
        # The packaged program runs: it prints its version.
        result = run([os.path.join(unpacked, "usr/games/niku-matsuri"), "--version"])
        check(result.returncode == 0 and version in result.stdout, f"packaged --version: {result}")

        result = run(["lintian", "--fail-on", "error", "--tag-display-limit", "0", deb])
        errors = [line for line in result.stdout.splitlines() if line.startswith("E:")]
        check(result.returncode == 0 and not errors, f"lintian: {result.stdout}{result.stderr}")
        if result.stdout.strip():
            print("lintian, below errors:\n" + result.stdout.strip())
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(run_by_name(CHECKS, "checks"))
