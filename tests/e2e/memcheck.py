"""The real program under valgrind's memcheck: which of its errors are ours."""

import glob
import os
import re

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUR_FOLDERS = ("shell", "play", "screens", "platform")
# Frames of the allocator and of valgrind itself, skipped to find the code
# that asked for the memory or made the access.
ALLOCATORS = ("malloc", "calloc", "realloc", "free", "operator new", "operator delete",
              "strdup", "memcpy", "memmove", "memset", "strlen")


def command(xml_prefix, program):
    return ["valgrind", "--xml=yes", f"--xml-file={xml_prefix}.%p.xml",
            "--leak-check=full", "--errors-for-leak-kinds=definite",
            "--num-callers=30", program]


def _frames(error):
    for frame in re.finditer(r"<frame>(.*?)</frame>", error, re.S):
        text = frame.group(1)

        def field(name):
            found = re.search(f"<{name}>(.*?)</{name}>", text, re.S)
            return found.group(1) if found else ""
        yield field("fn"), field("dir"), field("file"), field("obj")


def _ours(directory):
    path = os.path.realpath(directory) if directory else ""
    return any(path.startswith(os.path.join(ROOT, part)) for part in OUR_FOLDERS)


def our_errors(xml_prefix):
    """Errors whose first frame past the allocator lies in our sources: an
    invalid access made by our code, or memory our code allocated and lost."""
    found = []
    for path in glob.glob(f"{xml_prefix}.*.xml"):
        with open(path, errors="replace") as f:
            text = f.read()
        for match in re.finditer(r"<error>(.*?)</error>", text, re.S):
            error = match.group(1)
            frames = [f for f in _frames(error)
                      if "vgpreload" not in f[3] and not f[0].startswith(ALLOCATORS)]
            if frames and _ours(frames[0][1]):
                kind = re.search(r"<kind>(.*?)</kind>", error).group(1)
                where = " <- ".join(f"{fn} ({file})" for fn, _, file, _ in frames[:4])
                found.append(f"{kind}: {where}")
    return found


def finished(xml_prefix):
    """Whether some valgrind report of the program ran to its end."""
    for path in glob.glob(f"{xml_prefix}.*.xml"):
        with open(path, errors="replace") as f:
            if "<state>FINISHED</state>" in f.read():
                return True
    return False
