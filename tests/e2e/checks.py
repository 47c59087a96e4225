"""What every end-to-end test is built of: a failure, a check, a wait for
something to hold, and a runner's command line that runs one test by name
and says whether it passed."""

import sys
import time
import traceback


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(predicate, timeout, step=0.05, what="condition"):
    """Polls predicate until it returns a true value; returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(step)


def run_by_name(table, what):
    """The command line of a test runner: runs the one entry of the table the
    single argument names; 0 when it passed, 1 when it failed, 2 when no
    such entry exists."""
    if len(sys.argv) != 2 or sys.argv[1] not in table:
        print(f"{what}:", " ".join(sorted(table)))
        return 2
    try:
        table[sys.argv[1]]()
    except AssertionError as failure:
        traceback.print_exc()
        print(f"FAILED: {failure}")
        return 1
    print("passed")
    return 0
