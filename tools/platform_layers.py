#!/usr/bin/env python3
"""The SDL backend's layering: includes and calls run one way, from the top down.

    platform_layers.py check LIBRARY SOURCES   fails (exit 1) with every breach
    platform_layers.py dot LIBRARY SOURCES     the calls between files, as Graphviz text

SOURCES is platform/sdl/. Two things are checked:
  - includes: a file of a folder includes headers of its own folder and of the
    folders that folder may use (ALLOWED below), never of one above it;
  - calls: from the library's objects (nm), which file calls a function that
    another file defines; every such call goes to the same folder or one the
    caller may use, and the calls between files make no circle;
  - Xlib: only the files of x11/ call it (a build without X11 leaves x11/ out).
"""
import os
import re
import subprocess
import sys

# What each folder may use besides itself: the folders below it.
ALLOWED = {
    "testing": {"api", "events", "settings", "draw", "display", "sound", "input", "files", "x11"},
    "api": {"events", "settings", "draw", "display", "sound", "input", "files"},
    "events": {"settings", "display", "input", "sound", "x11"},
    "settings": {"draw", "display", "sound", "input", "files"},
    "draw": {"display", "files"},
    "display": {"files", "x11"},
    "sound": {"files"},
    "input": set(),
    "files": set(),
    "x11": set(),
}
# The order the drawing stacks the folders in, top first.
RANKS = [["testing"], ["api"], ["events"], ["settings"], ["draw"], ["display", "sound", "input"], ["files", "x11"]]

INCLUDE = re.compile(r'^\s*#\s*include\s*"platform/sdl/([a-z0-9_]+)/')
# Xlib's functions: XOpenDisplay, XQueryKeymap, ... (SDL's own start with SDL_).
XLIB = re.compile(r"^X[A-Z][A-Za-z0-9]+$")


def include_breaches(sources):
    breaches = []
    for folder in sorted(ALLOWED):
        path = os.path.join(sources, folder)
        for name in sorted(os.listdir(path)) if os.path.isdir(path) else []:
            with open(os.path.join(path, name), encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if match and match.group(1) != folder and match.group(1) not in ALLOWED[folder]:
                        breaches.append(f"{folder}/{name}:{number}: includes {match.group(1)}/ "
                                        f"({folder}/ may use only {sorted(ALLOWED[folder]) or 'itself'})")
    unknown = [d for d in os.listdir(sources) if os.path.isdir(os.path.join(sources, d)) and d not in ALLOWED]
    breaches += [f"{d}/: a folder the layering does not know (add it to ALLOWED)" for d in unknown]
    return breaches


def source_names(sources):
    """{object file name: folder/stem} for every source of the folders (the archive keeps no folders)."""
    names = {}
    for folder in ALLOWED:
        path = os.path.join(sources, folder)
        for name in os.listdir(path) if os.path.isdir(path) else []:
            if name.endswith(".cpp"):
                if name + ".o" in names:
                    raise SystemExit(f"two sources named {name}: the objects cannot be told apart")
                names[name + ".o"] = f"{folder}/{name[:-4]}"
    return names


def calls(library, sources):
    """{caller file: {callee file}} from the strong definitions and undefined symbols of each object."""
    out = subprocess.run(["nm", "-A", library], check=True, capture_output=True, text=True).stdout
    names = source_names(sources)
    defines, uses = {}, {}
    for line in out.splitlines():
        # "lib.a:api/x.cpp.o:0000000000000000 T _ZN3sdl..." or "lib.a:api/x.cpp.o:                 U symbol"
        head, _, rest = line.rpartition(":")
        member = head.split(":", 1)[1] if ":" in head else head
        parts = rest.split()
        if len(parts) < 2:
            continue
        kind, symbol = parts[-2], parts[-1]
        name = names.get(member, member)
        if kind in "TDBR":
            defines.setdefault(symbol, set()).add(name)
        elif kind == "U":
            uses.setdefault(name, set()).add(symbol)
    graph = {}
    for caller, symbols in uses.items():
        for symbol in symbols:
            if XLIB.match(symbol) and symbol not in defines:
                graph.setdefault(caller, set()).add("Xlib")
        for symbol in symbols:
            for callee in defines.get(symbol, ()):
                if callee != caller:
                    graph.setdefault(caller, set()).add(callee)
    files = set(uses) | {f for fs in defines.values() for f in fs}
    return files, graph


def folder_of(name):
    return name.split("/", 1)[0] if "/" in name else ""


def find_cycle(files, graph):
    colour = {f: 0 for f in files}
    stack = []

    def visit(node):
        colour[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if colour.get(nxt, 0) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if colour.get(nxt, 0) == 0:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        colour[node] = 2
        return None

    for f in sorted(files):
        if colour[f] == 0:
            found = visit(f)
            if found:
                return found
    return None


def check(library, sources):
    breaches = include_breaches(sources)
    files, graph = calls(library, sources)
    for caller in sorted(graph):
        if "Xlib" in graph[caller] and folder_of(caller) != "x11":
            breaches.append(f"{caller} calls Xlib: only x11/ may")
        for callee in sorted(graph[caller]):
            a, b = folder_of(caller), folder_of(callee)
            if a and b and a != b and b not in ALLOWED.get(a, set()):
                breaches.append(f"{caller} calls {callee}: {a}/ may not call {b}/")
    cycle = find_cycle(files, graph)
    if cycle:
        breaches.append("a circle of calls: " + " -> ".join(cycle))
    if not files or not any("/" in f for f in files):
        breaches.append(f"{library}: no objects named by folder (is it the SDL backend's library?)")
    for breach in breaches:
        print(breach, file=sys.stderr)
    return 1 if breaches else 0


def dot(library, sources):
    files, graph = calls(library, sources)
    print("digraph platform_sdl {")
    print('  rankdir=TB; node [shape=box, fontname="sans-serif", fontsize=10];')
    print('  edge [color="#555555", arrowsize=0.6]; newrank=true;')
    for rank, folders in enumerate(RANKS):
        for folder in folders:
            members = sorted(f for f in files if folder_of(f) == folder)
            if not members:
                continue
            print(f'  subgraph "cluster_{folder}" {{ label="{folder}/"; style=rounded; color="#888888";')
            for member in members:
                print(f'    "{member}" [label="{member.split("/", 1)[1]}"];')
            print("  }")
    if any("Xlib" in callees for callees in graph.values()):
        print('  "Xlib" [shape=ellipse, style=dashed];')
    for caller in sorted(graph):
        for callee in sorted(graph[caller]):
            print(f'  "{caller}" -> "{callee}";')
    print("}")
    return 0


def main(argv):
    if len(argv) == 4 and argv[1] == "check":
        return check(argv[2], argv[3])
    if len(argv) == 4 and argv[1] == "dot":
        return dot(argv[2], argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
