"""The M key's mute, heard through SDL's disk audio driver: each function is
one end-to-end test."""

import array
import ctypes
import os
import shutil
import tempfile
import time

import screens
from harness import Game, check, wait_until
from scenarios import quit_with_escape, scenario

RATE = 44100
FRAME = 4  # bytes of a sample frame: 16-bit stereo
LOUD = 2000  # the title music is well above this within any half second


def ms(milliseconds):
    """Bytes of the recording that play in the given milliseconds."""
    return RATE * milliseconds // 1000 * FRAME


def recording(raw, start, end):
    """The samples between two byte offsets of the recording."""
    with open(raw, "rb") as f:
        f.seek(start)
        data = f.read(max(0, end - start))
    heard = array.array("h")
    heard.frombytes(data[:len(data) // FRAME * FRAME])
    return heard


def loudest(samples):
    return max((abs(s) for s in samples), default=0)


def first_sound_after(raw, start, end, threshold=64):
    """Milliseconds from start to the first sample above the threshold, or None."""
    for i, s in enumerate(recording(raw, start, end)):
        if abs(s) > threshold:
            return i // 2 * 1000 / RATE
    return None


def size(raw):
    return os.path.getsize(raw) // FRAME * FRAME


class Keyboard:
    """Key events sent from this process through XTest, for when the moment a
    key goes down matters to the millisecond (xdotool takes up to a tenth of
    a second to start on a busy machine)."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtest = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                 ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.name.encode())
        check(self.display, f"cannot open display {display.name}")

    def key(self, name, down):
        """Sends the key's press or release; returns once the server has it."""
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        self.xtest.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)
        self.x11.XSync(self.display, 0)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def press_m(keyboard, raw, after=1.0):
    """Presses M for a tenth of a second; returns the recording's length when
    it went down. The disk driver writes through a buffer of 8192 bytes (46
    ms): the recording may already be that much longer than its length says,
    so latencies measured from here err long."""
    keyboard.key("m", True)
    down = size(raw)
    time.sleep(0.1)
    keyboard.key("m", False)
    time.sleep(after)
    return down


def disk_audio_game(config):
    game = Game(audio="disk", env={"XDG_CONFIG_HOME": config})
    raw = os.path.join(game.folder, "audio.raw")
    game.env["SDL_DISKAUDIOFILE"] = raw
    return game, raw


@scenario
def m_mutes_all_sound_and_is_remembered():
    """M during the title music: the recording goes silent within 100 ms
    (where M went down, by the recording's length then) and stays silent;
    the music is heard again within 100 ms of a second M. Muted at the end of
    a run, the next run starts silent, until M."""
    config = tempfile.mkdtemp(prefix="niku-e2e-config-")
    try:
        game, raw = disk_audio_game(config)
        with game:
            game.start()
            game.wait_for_screen(screens.is_title, 5, "the title")
            wait_until(lambda: size(raw) > ms(1500), 10, 0.05, "a second and a half of the title")
            check(loudest(recording(raw, size(raw) - ms(1000), size(raw))) > LOUD,
                  "the title music is not playing before M")

            keyboard = Keyboard(game.display)
            muted_at = press_m(keyboard, raw)
            unmuted_at = press_m(keyboard, raw)
            check(game.running(), "M ended the program")
            heard_again = first_sound_after(raw, unmuted_at, unmuted_at + ms(500))
            loud_again = loudest(recording(raw, unmuted_at + ms(100), unmuted_at + ms(600)))
            while_muted = recording(raw, muted_at, unmuted_at)
            sounding = [i for i, s in enumerate(while_muted) if s != 0]
            went_silent = (sounding[-1] + 1) // 2 * 1000 / RATE if sounding else 0
            check(len(while_muted) > 2 * RATE, "under a second between the two presses")
            check(went_silent <= 100, f"silent only {went_silent:.0f} ms after M went down")
            check(heard_again is not None and heard_again <= 100,
                  f"the music came back {heard_again} ms after the second M")
            check(loud_again > LOUD, f"the music came back at {loud_again}, too quiet")

            press_m(keyboard, raw, after=0.5)  # muted for the next run
            keyboard.close()
            quit_with_escape(game)
        with open(os.path.join(config, "niku-matsuri", "settings.txt"), "rb") as f:
            check(b"\nmute yes\n" in f.read(), "the mute is not remembered in niku-matsuri/settings.txt")

        game, raw = disk_audio_game(config)
        with game:
            game.start()
            game.wait_for_screen(screens.is_title, 5, "the title")
            wait_until(lambda: size(raw) > ms(2000), 10, 0.05, "two seconds of the title")
            start_muted = loudest(recording(raw, 0, size(raw)))
            keyboard = Keyboard(game.display)
            unmuted_at = press_m(keyboard, raw)
            keyboard.close()
            loud_after = loudest(recording(raw, unmuted_at + ms(100), unmuted_at + ms(600)))
            quit_with_escape(game)
        check(start_muted == 0, f"the second run was not silent before M (up to {start_muted})")
        check(loud_after > LOUD, "M did not bring the music back in the second run")
    finally:
        shutil.rmtree(config, ignore_errors=True)
