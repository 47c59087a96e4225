"""The Windows game tested as a player gets it: the zip and the folder that
./windows.sh writes, and niku-matsuri.exe played under Wine in Xvfb with
real key presses, its screens compared with the Linux program's.

    python3 tests/windows/run.py [scenario...]

runs every scenario (or the ones named) in one fresh Wine prefix and on one
X server, prints a line for each and ends with 1 when any failed. Needs
NIKU_GAME_DIR (the host build's game folder: the Linux program and the
pictures it draws, for comparison) and NIKU_WINDOWS_PACKAGE (the folder
./windows.sh wrote); ./test.sh sets both.
"""

import array
import math
import os
import shutil
import sys
import tempfile
import time
import traceback
import zipfile

from wine import (EXE, PACKAGE, SCENARIOS, WineGame, WinePrefix,  # also puts tests/e2e/ on the path
                  same_picture, scenario, settled_title)

import trouble  # noqa: F401,E402  (registers the scenarios of what goes wrong)

import pe  # noqa: E402
import screens  # noqa: E402
import settings_screen  # noqa: E402
from harness import Display, Failure, Game, check, wait_until  # noqa: E402
from music import decode_mp3, first_sound  # noqa: E402
from scenarios import quit_with_escape, start_game_from_title, wait_for_result  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ZIP = os.path.join(os.path.dirname(PACKAGE), "niku-matsuri-windows.zip")
PICTURES, SOUNDS = "素材", "音楽"
FONTS = ("mplus-1-black.otf", "noto-sans-cjk-jp-regular.otf", "vl-gothic-regular.ttf")
# DLLs that every 64-bit Windows has: the program may import these alone
# (no SDL2.dll, libstdc++-6.dll or libwinpthread-1.dll to ship beside it).
SYSTEM_DLLS = {"advapi32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
               "oleaut32.dll", "setupapi.dll", "shell32.dll", "user32.dll", "version.dll", "winmm.dll"}

def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("project("):
                return line.split("VERSION")[1].split()[0]
    raise Failure("no project version in CMakeLists.txt")


class Run:
    """What the scenarios of one run share: the X server, and the Wine
    prefix, made when a scenario first needs it."""

    def __init__(self):
        self.display = Display()
        self._prefix = None
        self._linux_title = None

    @property
    def prefix(self):
        if self._prefix is None:
            started = time.monotonic()
            self._prefix = WinePrefix()
            print(f"   (a fresh Wine prefix in {time.monotonic() - started:.0f} s)", flush=True)
        return self._prefix

    def linux_title(self):
        """The Linux program's title, all five letters down, on this display."""
        if self._linux_title is None:
            with Game(display=self.display) as game:
                game.start()
                self._linux_title = settled_title(game)
                quit_with_escape(game)
        return self._linux_title

    def close(self):
        if self._prefix is not None:
            self._prefix.close()
        self.display.close()


def icon_sizes(group):
    """The sizes an icon group lists (GRPICONDIR: a count at byte 4, then
    14-byte entries whose first byte is the width, 0 for 256)."""
    count = int.from_bytes(group[4:6], "little")
    return sorted(group[6 + 14 * i] or 256 for i in range(count))


# --- the package ---------------------------------------------------------------

@scenario
def package_holds_what_a_player_needs(run):
    """The zip holds the folder, whole; the program needs no DLL that Windows
    lacks, opens no console, and carries its icon, its manifest (per-monitor
    DPI awareness, no elevation) and its version."""
    host = os.environ["NIKU_GAME_DIR"]
    expected = {"niku-matsuri/", "niku-matsuri/" + EXE, "niku-matsuri/README.txt",
                "niku-matsuri/LICENSES.txt", "niku-matsuri/niku-matsuri.png", "niku-matsuri/fonts/"}
    expected |= {f"niku-matsuri/fonts/{name}" for name in FONTS}
    for part in (PICTURES, SOUNDS):
        expected.add(f"niku-matsuri/{part}/")
        expected |= {f"niku-matsuri/{part}/{name}" for name in os.listdir(os.path.join(host, part))}
    with zipfile.ZipFile(ZIP) as archive:
        entries = archive.infolist()
        names = {entry.filename for entry in entries}
        check(names == expected, f"the zip lacks {sorted(expected - names)} and has more {sorted(names - expected)}")
        for entry in entries:
            if not entry.is_dir() and not entry.filename.startswith("niku-matsuri/fonts/"):
                inside = entry.filename.split("/", 1)[1]
                with open(os.path.join(PACKAGE, inside), "rb") as f:
                    check(archive.read(entry) == f.read(), f"{entry.filename} differs from the folder's")
            if not entry.filename.isascii():
                check(entry.flag_bits & 0x800, f"{entry.filename}: its name not marked UTF-8")
    for name in ("README.txt", "LICENSES.txt"):
        with open(os.path.join(PACKAGE, name), "rb") as f:
            text = f.read()
        check(text.startswith(b"\xef\xbb\xbf") and b"\r\n" in text and b"\n" not in text.replace(b"\r\n", b""),
              f"{name}: not UTF-8 with a byte-order mark and CR LF lines")

    program = pe.Program(os.path.join(PACKAGE, EXE))
    check(program.machine == pe.MACHINE_AMD64, f"machine {program.machine:#x}, not x86-64")
    check(program.subsystem == pe.SUBSYSTEM_WINDOWS_GUI, f"subsystem {program.subsystem}: a console would open")
    foreign = sorted(set(program.imports()) - SYSTEM_DLLS)
    check(not foreign, f"imports DLLs that Windows lacks: {foreign}")
    resources = program.resources()
    manifests = resources.get(pe.RT_MANIFEST, [])
    check(len(manifests) == 1 and manifests[0][0] == 1, "no manifest of the program (resource 1)")
    manifest = manifests[0][2].decode("utf-8")
    version = project_version()
    for needed in ("PerMonitorV2", 'level="asInvoker"', f'version="{version}.0"'):
        check(needed in manifest, f"the manifest lacks {needed}")
    groups = resources.get(pe.RT_GROUP_ICON, [])
    check(len(groups) == 1, "no icon group")
    sizes = icon_sizes(groups[0][2])
    check(sizes == [16, 24, 32, 48, 64, 256], f"icon sizes {sizes}")
    check(all(data.startswith(b"\x89PNG") for _, _, data in resources.get(pe.RT_ICON, [])), "icons not PNG")
    information = resources.get(pe.RT_VERSION, [(0, 0, b"")])[0][2].decode("utf-16-le", "replace")
    for needed in ("肉祭り", "niku-matsuri.exe", version):
        check(needed in information, f"the version information lacks {needed!r}")


# --- played under Wine ------------------------------------------------------------

@scenario
def title_matches_the_desktop_program(run):
    """The window opens at 640 x 480 and shows the title exactly as the Linux
    program does: pictures, logo letters and the menu in the shipped fonts."""
    reference = run.linux_title()
    with WineGame(run.prefix, run.display) as game:
        game.start()
        size = game.window_size()
        check(size == (640, 480), f"client area {size}")
        game.wait_for_screen(screens.is_title, 10, "the title")
        same_picture(settled_title(game), reference, "the title")
        quit_with_escape(game)


@scenario
def a_game_played_through(run):
    """Enter starts a game, Up and Down move the character, a game left alone
    ends on the result screen, hiscore.txt holds the record at once, and
    Escape and a key end the program with 0, its settings kept beside it."""
    with WineGame(run.prefix, run.display) as game:
        check(game.file("hiscore.txt") is None, "no hiscore.txt at first")
        game.start()
        start_game_from_title(game)
        check(screens.character_lane(game.screenshot()) == "middle", "starts in the middle")
        seen = []
        for key in ("Up", "Up", "Down", "Down", "Up"):
            game.press(key)
            seen.append(screens.character_lane(game.screenshot()))
        check(seen == ["top", "top", "middle", "bottom", "middle"], f"the character went {seen}")
        shot = wait_for_result(game)
        stored = game.file("hiscore.txt")
        check(stored is not None and stored.isdigit(), f"hiscore.txt holds {stored!r} on the result screen")
        # Created holding 0; a record (a steak caught while the character
        # moved) is stored as the result screen appears.
        if screens.result_kind(shot) == "record":
            check(int(stored) > 0, f"the record was stored: hiscore.txt holds {stored!r}")
        else:
            check(stored == b"0", f"no record, no store: hiscore.txt holds {stored!r}")
        quit_with_escape(game)
        check(game.file("hiscore.txt") == stored, "hiscore.txt changed after the result")
        settings = game.file("settings.txt") or b""
        check(b"width 640" in settings and b"fullscreen no" in settings, f"settings.txt holds {settings!r}")
        left = [name for name in os.listdir(game.folder) if name.startswith(".")]
        check(not left, f"left beside the files: {left}")


@scenario
def title_music_at_its_level(run):
    """What the game plays, written by SDL's disk audio driver, is the title
    music at the level of the track itself, never at full scale."""
    with WineGame(run.prefix, run.display, audio="disk") as game:
        raw = os.path.join(game.folder, "sdlaudio.raw")  # the driver's file, in the working folder
        track = decode_mp3(os.path.join(game.folder, SOUNDS, "title_back.mp3"), game.parent)
        game.start()
        game.wait_for_screen(screens.is_title, 10, "the title")
        seconds = 6
        wait_until(lambda: os.path.getsize(raw) > (seconds + 3) * 44100 * 4, 60, 0.5, "six seconds of sound")
        game.kill()
        with open(raw, "rb") as f:
            heard = array.array("h")
            heard.frombytes(f.read())
    start, origin = first_sound(heard), first_sound(track)
    check(start is not None, "the title is silent")
    span = seconds * 44100 * 2

    def level(samples):
        return 10 * math.log10(sum(s * s for s in samples) / len(samples) / 32768 ** 2)

    ours, theirs = level(heard[start:start + span]), level(track[origin:origin + span])
    check(abs(ours - theirs) < 1.0, f"the title music at {ours:.1f} dB RMS, the track at {theirs:.1f} dB")
    check(max(abs(s) for s in heard) < 32767, "a sample at full scale")


@scenario
def settings_screen_at_f1_turns_the_music_down(run):
    """F1 on the title opens the settings screen over the still title; seven
    presses of ← take the music from 10 to 3, heard through SDL's disk
    driver some 10 dB lower, and F1 closes it, the volume kept in settings.txt."""
    with WineGame(run.prefix, run.display, audio="disk") as game:
        raw = os.path.join(game.folder, "sdlaudio.raw")
        game.start()
        game.wait_for_screen(screens.is_title, 10, "the title")
        wait_until(lambda: os.path.getsize(raw) > 4 * 44100 * 4, 60, 0.5, "four seconds of sound")

        def level_over(seconds):
            begin = os.path.getsize(raw) // 4 * 4
            time.sleep(seconds)
            with open(raw, "rb") as f:
                f.seek(begin)
                data = f.read()
            heard = array.array("h")
            heard.frombytes(data[:len(data) // 4 * 4])
            return math.sqrt(sum(s * s for s in heard) / max(1, len(heard)))

        full = level_over(2)
        check(full > 300, f"the title music is not heard (RMS {full:.0f})")
        game.press("F1")
        first = game.wait_for_screen(settings_screen.shows_settings, 10, "the settings screen")
        time.sleep(1)
        check(first.difference(game.screenshot(), 0, 0, 640, 480) == 0, "the picture moved under the screen")
        for _ in range(7):
            game.press("Left", after=0.05)
        game.press("F1")
        game.wait_for_screen(lambda s: screens.is_title(s) and not settings_screen.shows_settings(s), 10,
                             "the title again")
        time.sleep(0.5)
        low = level_over(2)
        db = 20 * math.log10(max(low, 1e-9) / full)
        check(abs(db - 20 * math.log10(0.3)) <= 3, f"the music at 3 is {db:.1f} dB against 10")
        check(b"music 3\n" in (game.file("settings.txt") or b""), f"settings.txt holds {game.file('settings.txt')!r}")
        game.kill()


@scenario
def started_from_another_folder(run):
    """Started from an unrelated folder, the game finds its pictures, sounds
    and fonts beside the .exe, in a folder with a Japanese name, on a system
    whose code page is not Japanese; it keeps its files beside them and
    writes nothing where it was started."""
    code_page = run.prefix.code_page()
    check(code_page not in ("", "932"), f"the ANSI code page is {code_page!r}: the test needs another")
    reference = run.linux_title()
    elsewhere = tempfile.mkdtemp(prefix="niku-elsewhere-")
    try:
        with WineGame(run.prefix, run.display, folder_name="肉祭り ゲーム", cwd=elsewhere) as game:
            game.start()
            same_picture(settled_title(game), reference, "the title")
            quit_with_escape(game)
            check(game.file("settings.txt") is not None, "no settings.txt beside the game")
        check(not os.listdir(elsewhere), f"written where it was started: {os.listdir(elsewhere)}")
    finally:
        shutil.rmtree(elsewhere, ignore_errors=True)


@scenario
def the_path_chosen_by_what_wines_direct3d_draws_on(run):
    """Under Xvfb, Wine's Direct3D draws through Mesa's llvmpipe: the verbose
    start-up line names Direct3D's adapter and that OpenGL device, and the
    game takes the software path; forced accelerated, it keeps Direct3D and
    draws the same title as the Linux program."""
    reference = run.linux_title()
    for forced, expected in (("", "software path: Direct3D is "),
                             ("accelerated", "accelerated path: NIKU_MATSURI_RENDERER=accelerated (Direct3D is ")):
        env = {"NIKU_MATSURI_VERBOSE": "1", "NIKU_MATSURI_RENDERER": forced}
        with WineGame(run.prefix, run.display, env=env) as game:
            game.start()
            shot = settled_title(game)
            said = [line for line in game.stderr().splitlines() if " path: " in line]
            check(len(said) == 1 and expected in said[0] and "llvmpipe" in said[0],
                  f"{forced or 'not forced'}: the start-up said {said}")
            same_picture(shot, reference, f"the title ({forced or 'not forced'})")
            quit_with_escape(game)


def main(names):
    unknown = [name for name in names if name not in SCENARIOS]
    if unknown:
        print("scenarios:", " ".join(SCENARIOS))
        return 2
    check(os.path.isdir(PACKAGE), f"no package folder {PACKAGE!r} (NIKU_WINDOWS_PACKAGE; run ./windows.sh)")
    run = Run()
    failed = []
    try:
        for name in names or SCENARIOS:
            started = time.monotonic()
            try:
                SCENARIOS[name](run)
                print(f"passed  windows.{name} ({time.monotonic() - started:.1f} s)", flush=True)
            except AssertionError as failure:
                traceback.print_exc()
                print(f"FAILED  windows.{name}: {failure}", flush=True)
                failed.append(name)
    finally:
        run.close()
    total = len(names or SCENARIOS)
    print(f"{total - len(failed)} of {total} Windows scenarios passed" +
          (f"; failed: {' '.join(failed)}" if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
