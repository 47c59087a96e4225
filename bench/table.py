"""The benchmark table: the figures the benchmarks print, gathered, and the
rows made of them, each with its budget, met or over."""

import math
import statistics


def read_figures(output, figures):
    """Gathers the lines "figure <key> <number>" and "values <key> <number>..."
    (a list) of a benchmark's output."""
    for line in output.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0] == "figure":
            figures[parts[1]] = float(parts[2])
        elif len(parts) >= 2 and parts[0] == "values":
            figures[parts[1]] = [float(part) for part in parts[2:]]


def percentile(values, fraction):
    """The nearest-rank percentile (the smallest value at or above that share); None for none."""
    return sorted(values)[max(math.ceil(fraction * len(values)), 1) - 1] if values else None


def pacing(intervals):
    """The spread (standard deviation, ms) of a list of frame intervals, how
    many are over 25 ms (a frame a player sees late), and how many there are."""
    return statistics.stdev(intervals), sum(1 for v in intervals if v > 25), len(intervals)


def median(values):
    """The middle value (the mean of the middle two of an even count); None for none."""
    return statistics.median(values) if values else None


class Table:
    def __init__(self, figures):
        self.figures, self.rows, self.over = figures, [], []

    def get(self, key):
        return self.figures.get(key)

    def add(self, what, measured, budget="", met=None, floor=""):
        """A row; `measured` None when the figure did not come (over its budget, if any)."""
        if measured is None:
            measured, met = "not measured", False if budget else None
        if met is False:
            self.over.append(what)
        verdict = "" if met is None else "met" if met else "**over**"
        self.rows.append((what, measured, floor, budget, verdict))

    def value(self, what, key, unit, budget=None, digits=0, floor_key=None):
        """A row of one figure held to `budget` (at most), the floor's beside it."""
        value = self.get(key)
        floor = self.get(floor_key) if floor_key else None
        self.add(what, None if value is None else f"{value:.{digits}f} {unit}".strip(),
                 "" if budget is None else f"≤ {budget:g} {unit}".strip(),
                 None if budget is None or value is None else value <= budget,
                 "" if floor is None else f"{floor:.{digits}f} {unit}".strip())

    def markdown(self):
        lines = ["| What | Measured | Presented floor | Budget | |", "|---|---|---|---|---|"]
        lines += ["| " + " | ".join(row) + " |" for row in self.rows]
        return "\n".join(lines)
