"""Where the game finds its files and keeps its best weight, as a player
meets it: a game folder started from elsewhere, and one that cannot be
written."""

import os
import shlex
import shutil
import tempfile

import screens
from faults import fs_script_game, read_in_namespace_result
from harness import PROGRAM, Game, check
from scenarios import quit_with_escape, scenario, start_game_from_title, wait_for_result


@scenario
def started_by_its_path_from_another_folder():
    """The program in its game folder, started by its full path from an
    unrelated folder (a file manager, a path typed elsewhere): it plays with
    the pictures and sounds beside it, keeps its record there, and writes
    nothing where it was started."""
    with Game() as game:
        program = os.path.join(game.folder, "niku-matsuri")
        shutil.copy(PROGRAM, program)
        elsewhere = os.path.join(game.folder, "elsewhere")
        os.mkdir(elsewhere)
        game.start(command=["sh", "-c", f"cd {shlex.quote(elsewhere)} && exec {shlex.quote(program)}"])
        start_game_from_title(game)
        wait_for_result(game)
        stored = game.file("hiscore.txt")
        check(stored is not None and stored.isdigit(), f"no record beside the program: {stored!r}")
        quit_with_escape(game)
        check(not os.listdir(elsewhere), f"written where it was started: {os.listdir(elsewhere)}")
        check(not game.stderr().strip(), f"standard error: {game.stderr()!r}")


@scenario
def read_only_game_folder_keeps_the_record_in_the_data_folder():
    """A game folder that cannot be written: the record goes to
    $XDG_DATA_HOME/niku-matsuri, said in one line, and is read from there
    at the next start; the folder's own hiscore.txt is left as it was."""
    data_home = tempfile.mkdtemp(prefix="niku-e2e-data-")
    kept = os.path.join(data_home, "niku-matsuri", "hiscore.txt")
    read_only = "printf 0 > hiscore.txt && mount -o remount,ro tmpfs ."
    try:
        with Game(env={"XDG_DATA_HOME": data_home}) as game:
            fs_script_game(game, read_only)
            start_game_from_title(game)
            shot = wait_for_result(game)
            check(screens.result_kind(shot) == "record", "the first game sets a record over 0")
            quit_with_escape(game)
            check(read_in_namespace_result(game) == b"0", "the folder's hiscore.txt changed")
            with open(kept, "rb") as f:
                stored = f.read()
            check(stored.isdigit() and int(stored) > 0, f"the data folder's hiscore.txt holds {stored!r}")
            lines = game.stderr().strip().splitlines()
            check(len(lines) == 1 and "cannot be written" in lines[0] and os.path.dirname(kept) in lines[0],
                  f"not one line naming the data folder: {lines}")
        # A best weight no game reaches: read at the next start, it makes
        # the next game no record (the folder's 0 would make it one).
        with open(kept, "w") as f:
            f.write("99999")
        with Game(env={"XDG_DATA_HOME": data_home}) as game:
            fs_script_game(game, read_only)
            start_game_from_title(game)
            shot = wait_for_result(game)
            check(screens.result_kind(shot) == "no-record", "the best weight of the data folder was not read")
            quit_with_escape(game)
        with open(kept, "rb") as f:
            check(f.read() == b"99999", "the data folder's best weight changed")
    finally:
        shutil.rmtree(data_home, ignore_errors=True)
