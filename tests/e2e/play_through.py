"""The game played through its screens: the window and the title, the
item description, story and staff screens, a whole game to the result, and
the record it stores. Each function is one end-to-end test."""

import os
import time

import screens
from harness import Game, check, wait_until
from scenarios import hiscore_on_the_result, quit_with_escape, scenario, start_game_from_title, wait_for_result


@scenario
def window_opens_and_escape_ends():
    with Game() as game:
        game.start()
        size = game.window_size()
        check(size == (640, 480), f"client area {size}")
        # The window opens before the pictures and sounds are loaded, and a
        # tap of Escape that ends before the first frame's test is missed.
        game.wait_for_screen(screens.is_title, 5, "the title")
        quit_with_escape(game)


@scenario
def missing_background_ends_at_once():
    with Game(folder_setup=lambda d: os.remove(os.path.join(d, "素材", "back.png"))) as game:
        game.start(wait_for_window=False)
        # A message box says why, and the program ends once it is closed.
        game.message_box()
        time.sleep(0.5)
        check(game.running(), "the program waits for its message box to be closed")
        game.close_message_box()
        code = game.wait_exit(10)
        check(code == 255, f"exit code {code}, expected -1")
        # The load's line, then the start's.
        lines = game.stderr().strip().splitlines()
        check(len(lines) == 2 and all("back.png" in line for line in lines), f"stderr: {lines}")


@scenario
def title_letters_and_cursor_wrap():
    with Game() as game:
        game.start()
        shot = game.wait_for_screen(screens.is_title, 1.5, "the title within a second")
        check(time.monotonic() - game.started_at < 3, "the title came late")
        check(not screens.letter_shown(shot, 5), "letter 5 must not be down at once")
        wait_until(lambda: screens.letter_shown(game.screenshot(), 1), 3, 0.1, "letter 1")
        shot = game.wait_for_screen(
            lambda s: all(screens.letter_shown(s, i) for i in range(1, 6)), 14,
            "all five letters")
        check(screens.cursor_entry(shot) == "start", "the cursor starts on スタート")
        seen = []
        for _ in range(4):
            game.press("Down")
            seen.append(screens.cursor_entry(game.screenshot()))
        check(seen == ["items", "story", "staff", "start"], f"cursor went {seen}")
        quit_with_escape(game)


@scenario
def item_description_leads_into_a_game():
    with Game() as game:
        game.start()
        game.wait_for_screen(screens.is_title, 5, "the title")
        game.press("Down")
        game.press("Return")
        game.wait_for_screen(lambda s: screens.is_info(s, "ItemDescription_back.png"), 5,
                             "the item description")
        game.press("Return")
        game.wait_for_screen(screens.is_ready, 5, "READY after the item description")
        game.wait_for_screen(screens.is_playing, 6, "the game after GO")
        quit_with_escape(game)


@scenario
def story_and_staff_return_to_the_title():
    with Game() as game:
        game.start()
        game.wait_for_screen(screens.is_title, 5, "the title")
        for downs, name, entry in ((2, "story_back.png", "story"),
                                   (1, "STAFFIntroduction_back.png", "staff")):
            for _ in range(downs):
                game.press("Down")
            game.press("Return")
            game.wait_for_screen(lambda s: screens.is_info(s, name), 5, name)
            game.press("Return")
            shot = game.wait_for_screen(screens.is_title, 5, "the title again")
            check(screens.cursor_entry(shot) == entry, "the cursor stays where it was")
        quit_with_escape(game)


@scenario
def a_whole_game_and_the_result():
    with Game() as game:
        check(game.file("hiscore.txt") is None, "no hiscore.txt at first")
        game.start()
        start_game_from_title(game)
        check(screens.character_lane(game.screenshot()) == "middle", "starts in the middle")
        game.press("Up")
        check(screens.character_lane(game.screenshot()) == "top", "Up: top lane")
        game.press("Up")
        check(screens.character_lane(game.screenshot()) == "top", "Up at the top stays")
        game.press("Down")
        game.press("Down")
        check(screens.character_lane(game.screenshot()) == "bottom", "Down twice: bottom")
        game.press("Up")
        check(screens.character_lane(game.screenshot()) == "middle", "back to the middle")
        # Left alone in the middle lane, steaks pass in the others: three misses.
        shot = wait_for_result(game)
        check(screens.answer(shot) == "yes", "the answer starts on はい")
        stored = hiscore_on_the_result(game, shot)
        # はい: a new game; the answer stores nothing more.
        game.press("Return")
        game.wait_for_screen(screens.is_ready, 5, "READY of the second game")
        after = game.file("hiscore.txt")
        check(after == stored, f"hiscore.txt holds {after!r} after はい, {stored!r} before")
        shot = wait_for_result(game)
        game.press("Down")
        check(screens.answer(game.screenshot()) == "no", "Down moves to いいえ")
        game.press("Return")
        shot = game.wait_for_screen(screens.is_title, 5, "the title after いいえ")
        check(screens.cursor_entry(shot) == "start", "the title cursor where it was")
        quit_with_escape(game)


@scenario
def best_weight_is_stored():
    with Game() as game:
        game.start()
        start_game_from_title(game)
        shot = wait_for_result(game)
        # The first game, left in the middle, catches a steak or two: a
        # record over the 0 the result scene creates, stored at once.
        check(screens.result_kind(shot) == "record", "the first game sets a record")
        stored = game.file("hiscore.txt")
        check(stored in (b"1", b"2", b"3"), f"hiscore.txt holds {stored!r} on the result screen")
        game.press("Return")
        game.wait_for_screen(screens.is_ready, 5, "READY after はい")
        game.wait_for_screen(screens.is_playing, 6, "the second game")
        stored = game.file("hiscore.txt")
        check(stored in (b"1", b"2", b"3"), f"hiscore.txt holds {stored!r}")
        quit_with_escape(game)


@scenario
def record_kept_after_escape():
    """The record is stored as the result screen appears: left by Escape and
    a key, the game keeps it, and nothing else appears beside hiscore.txt."""
    def stored_zero(folder):
        with open(os.path.join(folder, "hiscore.txt"), "wb") as f:
            f.write(b"0")

    with Game(folder_setup=stored_zero) as game:
        game.start()
        start_game_from_title(game)
        shot = wait_for_result(game)
        check(screens.result_kind(shot) == "record", "the first game sets a record over 0")
        quit_with_escape(game)
        stored = game.file("hiscore.txt")
        check(stored in (b"1", b"2", b"3"), f"hiscore.txt holds {stored!r}")
        others = [name for name in os.listdir(game.folder)
                  if "hiscore" in name and name != "hiscore.txt"]
        check(not others, f"beside hiscore.txt: {others}")
        check("hiscore" not in game.stderr(), f"standard error: {game.stderr()!r}")
