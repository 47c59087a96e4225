"""What goes wrong for a Windows player, under Wine: a second copy, a start
that fails, a folder that cannot be written, the shipped fonts missing."""

import os
import shlex
import shutil
import time

from wine import EXE, WineGame, scenario, settled_title  # also puts tests/e2e/ on the path

import screens  # noqa: E402
from harness import check, wait_until  # noqa: E402
from scenarios import quit_with_escape, start_game_from_title, wait_for_result  # noqa: E402

PICTURES = "素材"


@scenario
def second_copy_is_refused(run):
    """A second copy says in a message box that the game is already running
    (and on standard error); closed with Return, it ends with status 255,
    and the first, active again, plays on."""
    with WineGame(run.prefix, run.display) as game:
        game.start()
        game.wait_for_screen(screens.is_title, 10, "the title")
        with WineGame(run.prefix, run.display, env={"NIKU_MATSURI_LOCK": game.env["NIKU_MATSURI_LOCK"]}) as second:
            second.start(wait_for_window=False)
            second.close_message_box(60)
            code = second.wait_exit(30)
            check(code == 255, f"the second copy ended with {code}")
            check("another copy of the game is already running" in second.stderr(),
                  f"the second copy said {second.stderr()!r}")
        check(game.running(), "the first copy ended")
        # The running copy is the active window again (its title no longer
        # says it is paused).
        wait_until(lambda: game.xdo("getwindowname", game.window) == "Niku Matsuri", 10, 0.2,
                   "the first copy active again")
        game.xdo("windowfocus", "--sync", game.window)
        quit_with_escape(game)


def alone_in_its_folder(folder):
    """The .exe taken out of the zip by itself: nothing beside it."""
    for name in os.listdir(folder):
        if name != EXE:
            path = os.path.join(folder, name)
            shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)


@scenario
def failed_starts_say_why_in_a_box(run):
    """A start with 素材\\back.png missing, and the .exe alone in a folder,
    each show a message box that Return closes; the program then ends with
    status 255, the reason on standard error."""
    cases = (
        ("without back.png", lambda folder: os.remove(os.path.join(folder, PICTURES, "back.png")), "back.png"),
        ("the .exe alone", alone_in_its_folder, "素材"),
    )
    for what, damage, named in cases:
        with WineGame(run.prefix, run.display) as game:
            damage(game.folder)
            game.start(wait_for_window=False)
            game.message_box(60)
            time.sleep(0.5)
            check(game.running(), f"{what}: the program ended with its box open")
            game.close_message_box()
            code = game.wait_exit(30)
            check(code == 255, f"{what}: exit code {code}")
            check(named in game.stderr(), f"{what}: standard error {game.stderr()!r}")


@scenario
def read_only_folder_keeps_files_in_app_data(run):
    """In a folder the player may not write (made read-only by a bind mount
    in a mount namespace of its own, with a Wine server of its own), the
    game plays from it and keeps hiscore.txt and settings.txt in
    %APPDATA%\\niku-matsuri."""
    prefix = run.prefix
    prefix.wait()  # the namespace's program must start a Wine server of its own
    app_data = prefix.app_data()
    check(not os.path.exists(app_data), f"{app_data} is there before the game made it")
    with WineGame(prefix, run.display) as game:
        folder = shlex.quote(game.folder)
        script = " && ".join([
            "mount --make-rprivate /",
            f"mount --bind {folder} {folder}",
            f"mount -o remount,bind,ro {folder} {folder}",
            f"exec wine {shlex.quote(os.path.join(game.folder, EXE))}",
        ])
        game.start(command=["unshare", "-m", "sh", "-c", script])
        start_game_from_title(game)
        shot = wait_for_result(game)
        check(screens.result_kind(shot) == "record", "the first game sets a record")
        quit_with_escape(game)
        prefix.wait()
        before = set(os.listdir(game.folder))
    stored = read(os.path.join(app_data, "hiscore.txt"))
    check(stored is not None and stored.isdigit() and int(stored) > 0, f"hiscore.txt holds {stored!r}")
    settings = read(os.path.join(app_data, "settings.txt")) or b""
    check(b"width 640" in settings, f"settings.txt holds {settings!r}")
    check(not {"hiscore.txt", "settings.txt"} & before, f"written in the read-only folder: {sorted(before)}")


def menu_ink(shot):
    """How many pixels of the title's menu column differ from the picture
    behind it: the menu's texts, when a face draws them."""
    background = screens.picture("title_back.png")
    count = 0
    for y in range(255, 420):
        for x in range(240, 520):
            p, q = shot.pixel(x, y), background.pixel(x, y)
            count += sum(abs(a - b) for a, b in zip(p, q)) > 90
    return count


@scenario
def windows_faces_stand_in_for_missing_fonts(run):
    """Without the shipped fonts/ the menu has no text and the line on
    standard error gives Windows advice; with a face in the Windows fonts
    folder (a Debian face under MS Gothic's file name) the menu is drawn."""
    fonts = os.path.join(run.prefix.env["WINEPREFIX"], "drive_c", "windows", "Fonts")
    stand_in = os.path.join(fonts, "msgothic.ttc")
    check(not any(os.path.exists(os.path.join(fonts, name))
                  for name in ("meiryo.ttc", "meiryob.ttc", "YuGothR.ttc", "YuGothB.ttc", "msgothic.ttc")),
          "the prefix has a Japanese Windows face already")
    inks = []
    try:
        for face in (None, "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf"):
            if face:
                shutil.copy(face, stand_in)
            with WineGame(run.prefix, run.display) as game:
                shutil.rmtree(os.path.join(game.folder, "fonts"))
                game.start()
                inks.append(menu_ink(settled_title(game)))
                quit_with_escape(game)
                said = game.stderr()
                if face:
                    check("no font found" not in said, f"with a Windows face: {said!r}")
                else:
                    check("no font found" in said and "niku-matsuri.exe" in said and "fonts-" not in said,
                          f"without fonts, not Windows advice: {said!r}")
    finally:
        if os.path.exists(stand_in):
            os.remove(stand_in)
    check(inks[0] < 50 and inks[1] > 400, f"menu pixels without fonts {inks[0]}, with a Windows face {inks[1]}")


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None
