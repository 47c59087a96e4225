"""niku-matsuri.exe played under Wine in Xvfb with real key presses: its
title as the Linux program draws it, a game played through, its music and
the settings screen heard through SDL's disk driver, a start from another
folder, and the drawing path chosen by what Wine's Direct3D draws on. Each
function is one scenario."""

import array
import math
import os
import shutil
import tempfile
import time

from wine import WineGame, same_picture, scenario, settled_title  # also puts tests/e2e/ on the path

import screens  # noqa: E402
import settings_screen  # noqa: E402
from harness import SOUNDS, check, wait_until  # noqa: E402
from music import decode_mp3, first_sound  # noqa: E402
from scenarios import hiscore_on_the_result, quit_with_escape, start_game_from_title, wait_for_result  # noqa: E402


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
        # A record here is a steak caught while the character moved.
        stored = hiscore_on_the_result(game, shot, " on the result screen")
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
