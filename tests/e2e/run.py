"""Runs one end-to-end scenario by name: python3 run.py <name>."""

import sys
import traceback

import faults  # noqa: F401  (registers the fault scenarios)
import window_scenarios  # noqa: F401  (registers the window scenarios)
import mute  # noqa: F401  (registers the mute scenario)
import window_size  # noqa: F401  (registers the window size scenarios)
from scenarios import SCENARIOS


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in SCENARIOS:
        print("scenarios:", " ".join(sorted(SCENARIOS)))
        return 2
    try:
        SCENARIOS[sys.argv[1]]()
    except AssertionError as failure:
        traceback.print_exc()
        print(f"FAILED: {failure}")
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
