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

    def add(self, what, measured, budget="", ratio="", verdict=""):
        self.rows.append((what, measured, budget, ratio, verdict))

    def check(self, what, met):
        if met is None:
            return ""
        if not met:
            self.over.append(what)
        return "met" if met else "**over**"

    def missing(self, what, budgeted=True):
        """A row whose figure did not come: over its budget when it has one."""
        self.add(what, "not measured", verdict=self.check(what, False) if budgeted else "")

    def frame(self, what, prefix, budget_us=None, ratio_budget=None, floor_key="floor"):
        cpu = self.get(prefix + ".cpu_us")
        wall = self.get(prefix + ".wall_us")
        floor = self.get(floor_key + ".cpu_us")
        if cpu is None:
            self.missing(what)
            return
        ratio = cpu / floor if floor else None
        budgets = []
        met = None
        if budget_us is not None:
            budgets.append(f"≤ {budget_us:.0f} µs CPU")
            met = cpu <= budget_us
        if ratio_budget is not None:
            budgets.append(f"≤ {ratio_budget} × floor")
            met = (met is None or met) and ratio is not None and ratio <= ratio_budget
        measured = f"{cpu:.0f} µs CPU" + (f" ({wall:.0f} µs wall)" if wall is not None else "")
        self.add(what, measured, ", ".join(budgets),
                 f"{ratio:.2f}" if ratio is not None else "", self.check(what, met))

    def value(self, what, key, unit, budget=None, scale=1.0, digits=0, budget_text=None):
        value = self.get(key)
        if value is None:
            self.missing(what)
            return
        shown = value * scale
        met = None if budget is None else shown <= budget
        text = budget_text or (f"≤ {budget:g} {unit}" if budget is not None else "")
        self.add(what, f"{shown:.{digits}f} {unit}", text, "", self.check(what, met))

    def allocations(self, what, keys, budget=0):
        values = [self.get(key) for key in keys]
        if any(value is None for value in values):
            self.missing(what)
            return
        worst = max(values)
        met = None if budget is None else worst <= budget
        self.add(what, f"{worst:.0f} at most", "" if budget is None else f"{budget}",
                 "", self.check(what, met))

    def markdown(self):
        lines = ["| What | Measured | Budget | CPU × floor | |",
                 "|---|---|---|---|---|"]
        for row in self.rows:
            lines.append("| " + " | ".join(row) + " |")
        return "\n".join(lines)
