"""A game in the background is silent, heard through SDL's disk audio
driver: each function is one end-to-end test."""

import array
import os

import screens
from harness import Display, Game, WindowManager, check, wait_until
from mute import LOUD, loudest, ms, recording, size
from music import decode_mp3, first_sound
from scenarios import quit_with_escape, scenario
from window_scenarios import PAUSED, PLAYING, Desktop, wait_for_title


def longest_silence(heard):
    """(start, end) of the longest run of exact zeros, in samples."""
    best = (0, 0)
    start = None
    for i, s in enumerate(heard):
        if s == 0:
            if start is None:
                start = i
        elif start is not None:
            best = max(best, (start, i), key=lambda run: run[1] - run[0])
            start = None
    return best


@scenario
def the_background_is_silent_and_the_music_goes_on_from_there():
    """The title music, the window in the background for two seconds, then
    minimised, and back each time: silent while away (from within a tenth
    of a second), heard again on return, and the track goes on from where
    it was, not from its beginning."""
    display = Display(1024, 768)  # room for openbox's frame around the window
    manager = WindowManager(display)
    try:
        with Game(audio="disk", display=display) as game:
            raw = os.path.join(game.folder, "audio.raw")
            game.env["SDL_DISKAUDIOFILE"] = raw
            track = decode_mp3(os.path.join(game.folder, "音楽", "title_back.mp3"), game.folder)
            game.start()
            game.wait_for_screen(screens.is_title, 5, "the title")
            wait_until(lambda: size(raw) > ms(1500), 10, 0.05, "a second and a half of the title")
            desktop = Desktop(game)

            def away_and_back(send_away, away_ms, away_for, away_where, back_after):
                """Away: silent from a tenth of a second on; back: heard again."""
                send_away()
                wait_for_title(game, PAUSED)
                away = size(raw)
                wait_until(lambda: size(raw) > away + ms(away_ms), 10, 0.05, away_for)
                quiet = loudest(recording(raw, away + ms(100), size(raw)))
                check(quiet == 0, f"the music plays on {away_where} (up to {quiet})")
                game.xdo("windowactivate", "--sync", game.window)
                wait_for_title(game, PLAYING)
                back = size(raw)
                wait_until(lambda: size(raw) > back + ms(1000), 10, 0.05, "a second back")
                heard = loudest(recording(raw, back + ms(100), size(raw)))
                check(heard > LOUD, f"the music did not come back{back_after} ({heard})")

            try:
                away_and_back(lambda: desktop.order("focus"), 2000, "two seconds away", "in the background", "")
                away_and_back(lambda: game.xdo("windowminimize", "--sync", game.window), 1000,
                              "a second minimised", "while minimised", " after the minimise")
            finally:
                desktop.close()
            quit_with_escape(game)
            heard = array.array("h")
            with open(raw, "rb") as f:
                heard.frombytes(f.read())
    finally:
        manager.close()
        display.close()

    # Where the first pause began, the recording is the track at some place;
    # right after it, the track goes on from that place.
    offset = first_sound(heard) - first_sound(track)
    first_away = longest_silence(heard[:ms(1500 + 2000 + 2000) // 2])
    start, end = first_away
    check(end - start > 88200, f"no pause of a second or more in the first part ({(end - start) / 88200:.2f} s)")
    window = 4410
    expected_at = start - offset  # the track's place when it paused
    got = heard[end:end + window]

    def differs(at):
        return max(abs(a - b) for a, b in zip(track[at:at + window], got))
    worst = min(differs(at) for at in range(expected_at - 64, expected_at + 66, 2) if at >= 0)
    check(worst < 400, f"after the pause the track does not go on from where it was (off by up to {worst})")
