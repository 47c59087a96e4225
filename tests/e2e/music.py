"""The game's sound, heard through SDL's disk audio driver: silent without
a device, the title music and its loop, each screen's music, a minute of
play that never clips; and the helpers that find a track in a recording.
Each function marked @scenario is one end-to-end test."""

import array
import os
import subprocess
import time
import wave

import screens
from harness import Game, check, wait_until
from scenarios import quit_with_escape, scenario, start_game_from_title, wait_for_result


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
