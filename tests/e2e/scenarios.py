"""The game played for real: each function is one end-to-end test.

Run one with `python3 run.py <name>`; ctest runs each as its own test.
"""

import array
import os
import signal
import subprocess
import time
import wave

import memcheck
import screens
from harness import PROGRAM, Failure, Game, check, wait_until

SCENARIOS = {}


def scenario(function):
    SCENARIOS[function.__name__] = function
    return function


def start_game_from_title(game):
    """Enter on スタート: READY, GO, then the play field."""
    game.wait_for_screen(screens.is_title, 5, "the title")
    game.press("Return")
    game.wait_for_screen(screens.is_ready, 5, "READY")
    game.wait_for_screen(screens.is_playing, 6, "the game after GO")


def wait_for_result(game, timeout=60):
    return game.wait_for_screen(lambda s: screens.result_kind(s) is not None,
                                timeout, "the result screen")


def quit_with_escape(game):
    game.press("Escape")
    time.sleep(0.3)
    check(game.running(), "the program must wait for a key after Escape")
    game.press("space")
    code = game.wait_exit(10)
    check(code == 0, f"exit code {code} after Escape and a key")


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
        stored = game.file("hiscore.txt")
        check(stored is not None and stored.isdigit(), f"hiscore.txt holds {stored!r}")
        # Created holding 0; a record is stored as the result screen appears.
        if screens.result_kind(shot) == "record":
            check(int(stored) > 0, f"the record was stored: hiscore.txt holds {stored!r}")
        else:
            check(stored == b"0", f"no record, no store: hiscore.txt holds {stored!r}")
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


@scenario
def escape_on_every_screen():
    def game_under_way(game):
        game.press("Return")
        game.wait_for_screen(screens.is_playing, 8, "the game")

    def result(game):
        game_under_way(game)
        wait_for_result(game)

    routes = {
        "title": lambda game: None,
        "item description": lambda game: [game.press("Down"), game.press("Return")],
        "story": lambda game: [game.press("Down"), game.press("Down"), game.press("Return")],
        "staff": lambda game: [game.press("Up"), game.press("Return")],
        "play": game_under_way,
        "result": result,
    }
    for name, route in routes.items():
        with Game() as game:
            game.start()
            game.wait_for_screen(screens.is_title, 5, "the title")
            route(game)
            try:
                quit_with_escape(game)
            except Failure as failure:
                raise Failure(f"on the {name} screen: {failure}")


@scenario
def closing_the_window_ends_without_a_key():
    with Game() as game:
        game.start()
        game.wait_for_screen(screens.is_title, 5, "the title")
        close_window(game)
        code = game.wait_exit(5)
        check(code == 0, f"exit code {code} after closing the window")


@scenario
def a_signal_to_end_closes_a_still_title():
    # Nothing comes from the X server while the title stands still (a second
    # of it first): the quit that SDL makes of the signal must still come,
    # within a tenth of a second; 5 s leaves room for a busy machine.
    with Game() as game:
        game.start()
        game.wait_for_screen(screens.is_title, 5, "the title")
        time.sleep(1)
        game.process.send_signal(signal.SIGTERM)
        code = game.wait_exit(5)
        check(code == 0, f"exit code {code} after SIGTERM")


def close_window(game):
    """Asks the window to close as a window manager would (WM_DELETE_WINDOW)."""
    tool = os.path.join(os.environ["NIKU_E2E_TOOLS"], "window-message")
    subprocess.run([tool, "close", game.window], env=game.env, check=True, timeout=10)


@scenario
def no_audio_device_runs_silent():
    with Game(audio="no-such-driver") as game:
        game.start()
        game.wait_for_screen(screens.is_title, 5, "the title without sound")
        start_game_from_title(game)
        quit_with_escape(game)


def decode_mp3(path, folder):
    """The track as 16-bit stereo samples at 44.1 kHz, decoded by LAME."""
    wav = os.path.join(folder, "decoded.wav")
    subprocess.run(["lame", "--quiet", "--decode", path, wav], check=True, timeout=60)
    with wave.open(wav) as w:
        check(w.getframerate() == 44100 and w.getsampwidth() == 2, "unexpected decode format")
        samples = array.array("h", w.readframes(w.getnframes()))
        if w.getnchannels() == 1:
            samples = array.array("h", [s for s in samples for _ in range(2)])
    return samples


def first_sound(samples, threshold=64):
    for i, s in enumerate(samples):
        if abs(s) > threshold:
            return i
    return None


@scenario
def title_music_plays_and_loops_without_a_click():
    """What the game plays goes to a raw file (SDL's disk audio driver: 44.1
    kHz, 16-bit, stereo). The title music must sound at once, and where it
    starts over, what is heard must be the track's end running straight into
    its beginning: no gap, no jump."""
    with Game(audio="disk") as game:
        raw = os.path.join(game.folder, "audio.raw")
        game.env["SDL_DISKAUDIOFILE"] = raw
        track = decode_mp3(os.path.join(game.folder, "音楽", "title_back.mp3"), game.folder)
        length = len(track)
        game.start()
        game.wait_for_screen(screens.is_title, 5, "the title")
        seconds = length / 2 / 44100
        wait_until(lambda: os.path.getsize(raw) > (length + 2 * 44100) * 2, seconds + 20, 0.5,
                   "the music to play past its loop point")
        quit_with_escape(game)
        heard = array.array("h")
        with open(raw, "rb") as f:
            heard.frombytes(f.read())

    start = first_sound(heard)
    check(start is not None, "the title is silent")
    # Align the recording with the track by their first sounds.
    offset = start - first_sound(track)
    check(offset >= 0, "the music started before it was heard")
    check(max(abs(s) for s in heard[start:start + 44100 * 2]) > 2000,
          "the title music is too quiet to be music")
    window = 2 * 2205  # 50 ms on each side, stereo samples
    seam = offset + length
    expected = track[length - window:] + track[:window]
    got = heard[seam - window:seam + window]
    worst = max(abs(a - b) for a, b in zip(expected, got))
    # The decoders may round differently; a gap or a jump is thousands off.
    check(worst < 400, f"the loop seam differs from the track by up to {worst}")
    steps = [abs(got[i + 2] - got[i]) for i in range(len(got) - 2)]
    inner = [abs(track[i + 2] - track[i]) for i in range(0, length - 2, 7)]
    check(max(steps) <= max(inner), "a click at the loop point")


@scenario
def a_few_games_under_valgrind():
    """Two games, the result screen both ways and the title, with memcheck
    watching: no invalid access and no lost memory in our code. Frames are
    slow under valgrind, so keys are held longer."""
    slow = 0.6
    with Game(env={"SDL_RENDER_DRIVER": "software"}) as game:
        prefix = os.path.join(game.folder, "memcheck")
        game.start(command=memcheck.command(prefix, PROGRAM))
        game.wait_for_screen(screens.is_title, 300, "the title under valgrind")
        game.press("Return", hold=slow)
        wait_for_result(game, 300)
        game.press("Return", hold=slow)  # はい: a second game
        game.wait_for_screen(screens.is_playing, 120, "the second game")
        wait_for_result(game, 300)
        game.press("Down", hold=slow)
        game.press("Return", hold=slow)  # いいえ: the title
        game.wait_for_screen(screens.is_title, 120, "the title again")
        game.press("Escape", hold=slow)
        time.sleep(1)
        game.press("space", hold=slow)
        code = game.wait_exit(120)
        check(code == 0, f"exit code {code} under valgrind")
        check(memcheck.finished(prefix), "valgrind wrote no final report")
        errors = memcheck.our_errors(prefix)
        check(not errors, "memcheck found errors in our code:\n" + "\n".join(errors))


def find_near(heard, value, start, tolerance):
    """The first place at or after start whose sample lies within tolerance
    of the value, or None."""
    found = None
    for candidate in range(value - tolerance, value + tolerance + 1):
        try:
            at = heard.index(candidate, start, len(heard) if found is None else found)
        except ValueError:
            continue
        found = at
    return found


def find_track(heard, track, after=0, length=4410, skip=2 * 44100, tolerance=4):
    """Where in the recording the track starts playing from its beginning, at
    or after the given sample, or None. A tenth of a second of the track, a
    second after its first sound (past any effect still ringing when it
    starts), is matched sample for sample, within a few steps: the decoders
    round differently, and the mixer plays every sound at a quarter of its
    level and brings the sum back up (its headroom), which rounds too."""
    lead = first_sound(track) + skip
    probe = track[lead:lead + length]
    # The probe's loudest sample is looked for first: few samples come near it.
    anchor = max(range(len(probe)), key=lambda i: abs(probe[i]))
    position = after + anchor
    while True:
        position = find_near(heard, probe[anchor], position, tolerance)
        if position is None:
            return None
        start = position - anchor
        if start >= after and (start - lead) % 2 == 0 and all(
                abs(a - b) <= tolerance for a, b in zip(heard[start:start + length], probe)):
            return start - lead
        position += 1


@scenario
def a_minute_of_play_never_clips():
    """A minute of ordinary play, recorded: the play track with the effects
    of steaks caught, salads eaten and steaks missed over it (the character
    moves between the lanes all the time), the result screen and はい into the
    next game. No sample may reach full scale."""
    with Game(audio="disk") as game:
        raw = os.path.join(game.folder, "audio.raw")
        game.env["SDL_DISKAUDIOFILE"] = raw
        game.start()
        start_game_from_title(game)
        began = time.monotonic()
        moves = ["Up", "Down", "Down", "Up"]
        games = 1
        while time.monotonic() - began < 60:
            shot = game.screenshot()
            if screens.result_kind(shot) is not None:
                if screens.answer(shot) == "no":  # a move landed on the result screen
                    game.press("Up")
                game.press("Return")  # はい
                game.wait_for_screen(screens.is_playing, 10, "the next game")
                games += 1
            game.press(moves[0], after=0.25)
            moves.append(moves.pop(0))
        quit_with_escape(game)
        heard = array.array("h")
        with open(raw, "rb") as f:
            heard.frombytes(f.read())

    check(len(heard) >= 55 * 2 * 44100, f"only {len(heard) / 88200:.1f} s recorded")
    clipped = sum(1 for s in heard if s >= 32767 or s <= -32767)
    loudest = max(abs(s) for s in heard)
    check(loudest > 8000, f"the play is too quiet to be heard (peak {loudest})")
    check(clipped == 0, f"{clipped} samples at full scale in {games} games")
    print(f"{len(heard) / 88200:.1f} s of {games} games, peak {loudest} of 32767")


@scenario
def each_screen_plays_its_music():
    """The title music on the title, the main music from the start of a game,
    the record track on the result screen of the first game."""
    with Game(audio="disk") as game:
        raw = os.path.join(game.folder, "audio.raw")
        game.env["SDL_DISKAUDIOFILE"] = raw
        tracks = {name: decode_mp3(os.path.join(game.folder, "音楽", f"{name}.mp3"), game.folder)
                  for name in ("title_back", "main_back", "gameover_hiscore_back")}
        game.start()
        game.wait_for_screen(screens.is_title, 5, "the title")
        time.sleep(2.0)
        start_game_from_title(game)
        wait_for_result(game)
        time.sleep(2.0)
        quit_with_escape(game)
        heard = array.array("h")
        with open(raw, "rb") as f:
            heard.frombytes(f.read())

    position = 0
    for name in ("title_back", "main_back", "gameover_hiscore_back"):
        found = find_track(heard, tracks[name], position)
        check(found is not None, f"{name}.mp3 was not heard from its beginning after "
                                 f"{position / 88200:.1f} s")
        position = found + 1
