"""Faults the real game must survive: each function is one end-to-end test."""

import os
import shlex
import time

import screens
from harness import PICTURES, PROGRAM, SOUNDS, Game, check, wait_until
from scenarios import quit_with_escape, scenario, start_game_from_title, wait_for_result

ALL_PICTURES = [
    "back.png", "ki.png", "miss_ki.png", "steak.png", "dokukinoko.png", "sald.png",
    "chuusya.png", "main.png", "main_kinoko.png", "main_chuusya.png", "title_back.png",
    "title_Ku.png", "title_Ri.png", "title_Mo.png", "title_Pa.png", "title_Ta.png",
    "cursor.png", "ItemDescription_back.png", "STAFFIntroduction_back.png",
    "story_back.png", "HiScore_back.png", "NoHiScore_back.png",
]
FATAL = {"back.png", "ki.png"}
# Loaded only after a miss or on a screen expect_runs does not reach.
NOT_REACHED = {"miss_ki.png", "ItemDescription_back.png", "STAFFIntroduction_back.png",
               "story_back.png", "HiScore_back.png", "NoHiScore_back.png"}


def remove(folder, part, name):
    os.remove(os.path.join(folder, part, name))


def truncate(folder, part, name):
    path = os.path.join(folder, part, name)
    size = os.path.getsize(path)
    with open(path, "r+b") as f:
        f.truncate(size // 3)


def expect_startup_failure(game, name):
    game.start(wait_for_window=False)
    game.close_message_box()
    code = game.wait_exit(10)
    check(code == 255, f"without {name}: exit code {code}, expected -1")
    # The load's line, then the start's.
    lines = game.stderr().strip().splitlines()
    check(len(lines) == 2 and all(line.startswith("niku-matsuri:") and name in line for line in lines)
          and "cannot load" in lines[0], f"without {name}: stderr {game.stderr()!r}")


def expect_runs(game, name):
    """The game starts, a game can be played into, and Escape ends it; the
    file that would not load is named once on standard error."""
    game.start()
    time.sleep(1.0)
    check(game.running(), f"without {name}: the program ended")
    game.press("Return")  # into a game, past its READY/GO intro
    time.sleep(4.0)
    check(game.running(), f"without {name}: the program ended after Enter")
    quit_with_escape(game)
    lines = game.stderr().strip().splitlines()
    if name in NOT_REACHED:
        check(not lines, f"without {name}, never loaded: stderr {game.stderr()!r}")
    else:
        check(len(lines) == 1 and lines[0].startswith("niku-matsuri: cannot load ") and name in lines[0],
              f"without {name}: stderr {game.stderr()!r}")


def each_picture_broken(damage, pictures):
    for name in pictures:
        with Game(folder_setup=lambda d, n=name: damage(d, PICTURES, n)) as game:
            if name in FATAL:
                expect_startup_failure(game, name)
            else:
                expect_runs(game, name)


@scenario
def each_picture_missing_first_half():
    each_picture_broken(remove, ALL_PICTURES[:11])


@scenario
def each_picture_missing_second_half():
    each_picture_broken(remove, ALL_PICTURES[11:])


@scenario
def truncated_pictures_and_sounds_act_as_missing():
    each_picture_broken(truncate, ["back.png", "title_back.png", "steak.png"])
    for sound in ("title_back.mp3", "main_back.mp3", "get_stake.mp3"):
        with Game(folder_setup=lambda d, s=sound: truncate(d, SOUNDS, s)) as game:
            expect_runs(game, sound)


@scenario
def no_japanese_font_still_runs():
    # The system's data folders hold no fonts (and the build ships none).
    with Game(folder_setup=lambda folder: os.makedirs(os.path.join(folder, "no-fonts"))) as game:
        game.env["XDG_DATA_DIRS"] = os.path.join(game.folder, "no-fonts")
        game.start()
        # The pictures show; the texts cannot (READY among them).
        game.wait_for_screen(screens.is_title, 5, "the title without fonts")
        game.press("Return")
        game.wait_for_screen(screens.is_play, 5, "the play field without fonts")
        time.sleep(3.0)
        check(game.running(), "the game runs on without fonts")
        check("no font found" in game.stderr() and "fonts-noto-cjk" in game.stderr(),
              f"without fonts, says so and what to install: stderr {game.stderr()!r}")
        quit_with_escape(game)


@scenario
def second_copy_is_refused():
    with Game() as first:
        first.start()
        with Game(display=first.display) as second:
            second.env["NIKU_MATSURI_LOCK"] = first.env["NIKU_MATSURI_LOCK"]
            second.start(wait_for_window=False)
            # A box says so; the program ends once it is closed.
            second.close_message_box()
            code = second.wait_exit(10)
            check(code == 255, f"the second copy ended with {code}, expected -1")
            check(second.stderr().strip(), "the second copy says why")
        check(first.running(), "the first copy runs on")
        # The box had the keyboard: the player comes back to the game.
        first.xdo("windowfocus", "--sync", first.window)
        quit_with_escape(first)


def play_one_record_and_store(game):
    """Plays the first game (a record over 0 or over nothing) and says はい."""
    start_game_from_title(game)
    wait_for_result(game)
    game.press("Return")
    game.wait_for_screen(screens.is_ready, 5, "the next game after はい")
    game.wait_for_screen(screens.is_playing, 6, "the next game under way")


def quit_and_close_the_record_box(game, what):
    """Escape and a key end the game; a message box then says the record
    was not kept, and the program ends with 0 once it is closed."""
    game.press("Escape")
    time.sleep(0.3)
    game.press("space")
    game.close_message_box()
    code = game.wait_exit(10)
    check(code == 0, f"{what}: exit code {code} after the message box")


@scenario
def hiscore_folder_in_the_way():
    def folder_instead(folder):
        os.mkdir(os.path.join(folder, "hiscore.txt"))

    with Game(folder_setup=folder_instead) as game:
        game.start()
        play_one_record_and_store(game)
        check(os.path.isdir(os.path.join(game.folder, "hiscore.txt")), "the folder stays")
        says_once_why_the_store_failed(game, "a folder in the way")
        quit_and_close_the_record_box(game, "a folder in the way")
        says_once_why_the_store_failed(game, "a folder in the way")


@scenario
def hiscore_on_a_full_disk():
    """The old record stays whole, and the new one is said at once on
    standard error and in a message box as the game ends."""
    with Game() as game:
        fs_script_game(game, "printf 0 > hiscore.txt && (cat /dev/zero > filler 2>/dev/null || true)")
        play_one_record_and_store(game)
        check(game.running(), "the game goes on")
        says_once_why_the_store_failed(game, "full")
        quit_and_close_the_record_box(game, "full")
        stored = read_in_namespace_result(game)
        check(stored == b"0", f"hiscore.txt holds {stored!r}, the old 0 must survive")


def says_once_why_the_store_failed(game, what):
    lines = [line for line in game.stderr().splitlines() if "hiscore.txt" in line]
    check(len(lines) == 1, f"{what}: one line on standard error naming hiscore.txt, "
                           f"not {game.stderr()!r}")


def fs_script_game(game, prepare):
    """Starts the game with its working folder on a tiny tmpfs in a private
    mount namespace; at exit the wrapper copies hiscore.txt out."""
    fs = os.path.join(game.folder, "fs")
    os.mkdir(fs)
    out = os.path.join(game.folder, "hiscore-after.txt")
    quoted = shlex.quote
    script = "; ".join([
        "set -e",
        "mount --make-rprivate /",
        f"mount -t tmpfs -o size=256k tmpfs {quoted(fs)}",
        f"cd {quoted(fs)}",
        f"ln -s {quoted(os.path.join(game.folder, PICTURES))} {PICTURES}",
        f"ln -s {quoted(os.path.join(game.folder, SOUNDS))} {SOUNDS}",
        prepare,
        "set +e",
        f"{quoted(PROGRAM)}",
        "code=$?",
        f"cat hiscore.txt > {quoted(out)}",
        "exit $code",
    ])
    game.start(command=["unshare", "-m", "sh", "-c", script])
    game.hiscore_after = out


def read_in_namespace_result(game):
    wait_until(lambda: os.path.exists(game.hiscore_after), 5, 0.1, "the wrapper's copy")
    with open(game.hiscore_after, "rb") as f:
        return f.read()
