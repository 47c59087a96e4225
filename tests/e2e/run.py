"""Runs one end-to-end scenario by name: python3 run.py <name>."""

import sys

import play_through  # noqa: F401  (registers the scenarios of the screens and a whole game)
import ending  # noqa: F401  (registers the scenarios of the ways out)
import music  # noqa: F401  (registers the sound's scenarios)
import valgrind  # noqa: F401  (registers the scenario under valgrind)
import accelerated  # noqa: F401  (registers the accelerated path's scenarios)
import faults  # noqa: F401  (registers the fault scenarios)
import folders  # noqa: F401  (registers the scenarios of where files live)
import window_scenarios  # noqa: F401  (registers the window scenarios)
import mute  # noqa: F401  (registers the mute scenario)
import pause  # noqa: F401  (registers the scenario of the silent background)
import taps  # noqa: F401  (registers the short taps' scenarios)
import settings_screen  # noqa: F401  (registers the settings screen scenarios)
import window_size  # noqa: F401  (registers the window size scenarios)
from harness import run_by_name
from scenarios import SCENARIOS


if __name__ == "__main__":
    sys.exit(run_by_name(SCENARIOS, "scenarios"))
