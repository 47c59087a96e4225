"""How the benchmarks start what they measure: the environment of every run,
and a program watched by a probe given its process id."""

import os
import subprocess
import sys
import time

from table import read_figures


def environment(folder, display):
    env = dict(os.environ, DISPLAY=display.name, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
               NIKU_MATSURI_LOCK=os.path.join(folder, "niku.lock"),
               XDG_CONFIG_HOME=os.path.join(folder, "config"), XDG_DATA_HOME=os.path.join(folder, "data"))
    env.pop("WAYLAND_DISPLAY", None)
    return env


def settings(folder, name, width, height):
    """A config folder whose settings file opens the game's window at that size."""
    config = os.path.join(folder, name)
    os.makedirs(os.path.join(config, "niku-matsuri"), exist_ok=True)
    with open(os.path.join(config, "niku-matsuri", "settings.txt"), "w") as out:
        out.write(f"x 0\ny 0\nwidth {width}\nheight {height}\nfullscreen no\n")
    return config


def watch(program, watcher, env, folder, figures, failed, timeout, program_env=None):
    """Starts `program` (in `program_env`, or `env`), then `watcher` given its process id
    first and "{t}" replaced by the moment it started (ms on the monotonic clock);
    gathers the watcher's figures (a failed watcher named in `failed`), ends the program."""
    print(f"running {os.path.basename(watcher[0])} {watcher[1]} ...", file=sys.stderr, flush=True)
    started = time.monotonic() * 1e3
    process = subprocess.Popen(program, cwd=folder, env=program_env or env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    arguments = [argument.replace("{t}", f"{started:.3f}") for argument in watcher[1:]]
    try:
        result = subprocess.run([watcher[0], str(process.pid)] + arguments, cwd=folder, env=env,
                                capture_output=True, text=True, timeout=timeout)
        if result.returncode != 0:
            failed.append(" ".join([os.path.basename(watcher[0])] + watcher[1:]))
            sys.stderr.write(result.stderr)
        read_figures(result.stdout, figures)
    finally:
        process.kill()
        process.wait()
