"""The Windows package as a player gets it: the zip and the folder that
./windows.sh writes, whole, and niku-matsuri.exe itself (the DLLs it needs,
no console, its icon, manifest and version). One scenario."""

import os
import zipfile

from wine import EXE, PACKAGE, scenario  # also puts tests/e2e/ on the path

import pe  # noqa: E402
from harness import Failure, check  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ZIP = os.path.join(os.path.dirname(PACKAGE), "niku-matsuri-windows.zip")
PICTURES, SOUNDS = "素材", "音楽"
FONTS = ("mplus-1-black.otf", "noto-sans-cjk-jp-regular.otf", "vl-gothic-regular.ttf")
# DLLs that every 64-bit Windows has: the program may import these alone
# (no SDL2.dll, libstdc++-6.dll or libwinpthread-1.dll to ship beside it).
SYSTEM_DLLS = {"advapi32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
               "oleaut32.dll", "setupapi.dll", "shell32.dll", "user32.dll", "version.dll", "winmm.dll"}


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("project("):
                return line.split("VERSION")[1].split()[0]
    raise Failure("no project version in CMakeLists.txt")


def icon_sizes(group):
    """The sizes an icon group lists (GRPICONDIR: a count at byte 4, then
    14-byte entries whose first byte is the width, 0 for 256)."""
    count = int.from_bytes(group[4:6], "little")
    return sorted(group[6 + 14 * i] or 256 for i in range(count))


@scenario
def package_holds_what_a_player_needs(run):
    """The zip holds the folder, whole; the program needs no DLL that Windows
    lacks, opens no console, and carries its icon, its manifest (per-monitor
    DPI awareness, no elevation) and its version."""
    host = os.environ["NIKU_GAME_DIR"]
    expected = {"niku-matsuri/", "niku-matsuri/" + EXE, "niku-matsuri/README.txt",
                "niku-matsuri/LICENSES.txt", "niku-matsuri/niku-matsuri.png", "niku-matsuri/fonts/"}
    expected |= {f"niku-matsuri/fonts/{name}" for name in FONTS}
    for part in (PICTURES, SOUNDS):
        expected.add(f"niku-matsuri/{part}/")
        expected |= {f"niku-matsuri/{part}/{name}" for name in os.listdir(os.path.join(host, part))}
    with zipfile.ZipFile(ZIP) as archive:
        entries = archive.infolist()
        names = {entry.filename for entry in entries}
        check(names == expected, f"the zip lacks {sorted(expected - names)} and has more {sorted(names - expected)}")
        for entry in entries:
            if not entry.is_dir() and not entry.filename.startswith("niku-matsuri/fonts/"):
                inside = entry.filename.split("/", 1)[1]
                with open(os.path.join(PACKAGE, inside), "rb") as f:
                    check(archive.read(entry) == f.read(), f"{entry.filename} differs from the folder's")
            if not entry.filename.isascii():
                check(entry.flag_bits & 0x800, f"{entry.filename}: its name not marked UTF-8")
    for name in ("README.txt", "LICENSES.txt"):
        with open(os.path.join(PACKAGE, name), "rb") as f:
            text = f.read()
        check(text.startswith(b"\xef\xbb\xbf") and b"\r\n" in text and b"\n" not in text.replace(b"\r\n", b""),
              f"{name}: not UTF-8 with a byte-order mark and CR LF lines")

    program = pe.Program(os.path.join(PACKAGE, EXE))
    check(program.machine == pe.MACHINE_AMD64, f"machine {program.machine:#x}, not x86-64")
    check(program.subsystem == pe.SUBSYSTEM_WINDOWS_GUI, f"subsystem {program.subsystem}: a console would open")
    foreign = sorted(set(program.imports()) - SYSTEM_DLLS)
    check(not foreign, f"imports DLLs that Windows lacks: {foreign}")
    resources = program.resources()
    manifests = resources.get(pe.RT_MANIFEST, [])
    check(len(manifests) == 1 and manifests[0][0] == 1, "no manifest of the program (resource 1)")
    manifest = manifests[0][2].decode("utf-8")
    version = project_version()
    for needed in ("PerMonitorV2", 'level="asInvoker"', f'version="{version}.0"'):
        check(needed in manifest, f"the manifest lacks {needed}")
    groups = resources.get(pe.RT_GROUP_ICON, [])
    check(len(groups) == 1, "no icon group")
    sizes = icon_sizes(groups[0][2])
    check(sizes == [16, 24, 32, 48, 64, 256], f"icon sizes {sizes}")
    check(all(data.startswith(b"\x89PNG") for _, _, data in resources.get(pe.RT_ICON, [])), "icons not PNG")
    information = resources.get(pe.RT_VERSION, [(0, 0, b"")])[0][2].decode("utf-16-le", "replace")
    for needed in ("肉祭り", "niku-matsuri.exe", version):
        check(needed in information, f"the version information lacks {needed!r}")

