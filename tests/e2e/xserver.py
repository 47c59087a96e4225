"""The X servers the tests start: Xvfb on a display it picks itself (so
tests can run side by side), and a window manager on it for what only a
window manager does."""

import os
import shutil
import signal
import subprocess
import tempfile

from checks import check, wait_until


def stop_server(process):
    """Ends a server the tests started (Xvfb, openbox): politely, then not."""
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(5)


class Display:
    """An Xvfb server on a free display number."""

    def __init__(self, width=640, height=480, options=()):
        """options: further Xvfb options, such as ("-ardelay", "5000")."""
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{width}x{height}x24", "-nolisten", "tcp", "-noreset", *options],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        check(number.strip(), "Xvfb did not start")
        self.name = ":" + number.decode().strip()

    def close(self):
        stop_server(self.process)


class WindowManager:
    """A window manager on a display (openbox unless named: xfwm4 too), for
    what only a window manager does: full screen, maximise, focus moving
    between windows, a window over ours, a frame around it."""

    COMMANDS = {
        "openbox": ["openbox", "--sm-disable"],
        # xfwm4 reads its settings through xfconf, on a session bus of its own.
        "xfwm4": ["dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"],
    }

    def __init__(self, display, name="openbox"):
        env = dict(os.environ, DISPLAY=display.name)
        # An empty configuration folder: the window manager's defaults, not
        # the user's.
        self.home = tempfile.mkdtemp(prefix=f"niku-{name}-")
        env["XDG_CONFIG_HOME"] = self.home
        self.process = subprocess.Popen(
            self.COMMANDS[name], env=env, start_new_session=True,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # It owns the screen once it has set _NET_SUPPORTING_WM_CHECK.
        wait_until(lambda: b"window id" in subprocess.run(
            ["timeout", "5", "xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
            env=env, capture_output=True).stdout, 10, 0.05, name)

    def close(self):
        # The whole session: the window manager and the bus it started.
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        stop_server(self.process)
        shutil.rmtree(self.home, ignore_errors=True)
