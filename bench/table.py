"""The benchmark table: the figures the benchmarks print, gathered, and the
rows made of them, each with its budget and whether the figure meets it."""


def read_figures(output, figures):
    """Gathers the lines "figure <key> <value>" (a number, or a word) and
    "values <key> <number>..." (a list) of a benchmark's output."""
    for line in output.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0] == "figure":
            try:
                figures[parts[1]] = float(parts[2])
            except ValueError:
                figures[parts[1]] = parts[2]
        elif len(parts) >= 2 and parts[0] == "values":
            figures[parts[1]] = [float(part) for part in parts[2:]]


def percentile(values, fraction):
    """The value below which `fraction` of the values lie, by the nearest rank
    (as bench/probe_figures.cpp takes it); None for no values."""
    if not values:
        return None
    ordered = sorted(values)
    rank = -(-fraction * len(ordered) // 1)  # ceil
    return ordered[min(max(int(rank), 1), len(ordered)) - 1]


def median(values):
    """The middle value (the mean of the two middle ones for an even count);
    None for no values."""
    if not values:
        return None
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


class Table:
    def __init__(self, figures):
        self.figures = figures
        self.rows = []
        self.over = []

    def get(self, key):
        return self.figures.get(key)

    def add(self, what, measured, budget="", met=None, floor=""):
        """A row; `measured` None when the figure did not come (then over its
        budget, when it has one)."""
        if measured is None:
            measured, met = "not measured", False if budget else None
        if met is False:
            self.over.append(what)
        verdict = "" if met is None else "met" if met else "**over**"
        self.rows.append((what, measured, floor, budget, verdict))

    def value(self, what, key, unit, budget=None, digits=0, floor_key=None):
        """A row of one figure held to `budget` (at most), and beside it the
        presented floor's when `floor_key` names it."""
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
