#!/usr/bin/env python3
"""Writes the Windows game's folder and its zip (called by windows.sh).

The folder holds what a player unpacks and runs:
    niku-matsuri.exe     the program, stripped of its debugging symbols
    素材/  音楽/          the pictures and sounds
    fonts/               the three faces the game draws its texts in
    niku-matsuri.png     the window's icon
    README.txt           how to play, in Japanese and English
    LICENSES.txt         the licences of what the .exe and the fonts hold
The texts are written as Windows' Notepad reads them whatever the system's
code page: UTF-8 with a byte-order mark, lines ending in CR LF. The zip
holds the folder itself, its names in UTF-8 (marked so in each entry).
"""
import argparse
import os
import shutil
import subprocess
import zipfile

FOLDER_NAME = "niku-matsuri"


def windows_text(text):
    """UTF-8 with a byte-order mark and CR LF line ends."""
    lines = text.replace("\r\n", "\n").split("\n")
    return "\ufeff".encode() + "\r\n".join(lines).encode()


def licences_text(entries):
    parts = ["Licences of what niku-matsuri.exe and fonts\\ hold",
             "niku-matsuri.exe と fonts\\ に含まれるもののライセンス", ""]
    for entry in entries:
        label, _, path = entry.partition("=")
        with open(path, encoding="utf-8", errors="replace") as f:
            body = f.read().rstrip()
        parts += ["=" * 78, label, "=" * 78, "", body, ""]
    return "\n".join(parts) + "\n"


def write_folder(args):
    folder = args.folder
    if os.path.exists(folder):
        shutil.rmtree(folder)
    os.makedirs(os.path.join(folder, "fonts"))
    subprocess.run([args.strip, "-o", os.path.join(folder, "niku-matsuri.exe"), args.exe], check=True)
    for part in ("素材", "音楽"):
        shutil.copytree(os.path.join(args.content, part), os.path.join(folder, part))
    shutil.copy(os.path.join(args.content, "niku-matsuri.png"), folder)
    for name in sorted(os.listdir(args.fonts)):
        if name.endswith((".otf", ".ttf")):
            shutil.copy(os.path.join(args.fonts, name), os.path.join(folder, "fonts"))
    with open(args.readme, encoding="utf-8") as f:
        readme = f.read()
    with open(os.path.join(folder, "README.txt"), "wb") as f:
        f.write(windows_text(readme))
    with open(os.path.join(folder, "LICENSES.txt"), "wb") as f:
        f.write(windows_text(licences_text(args.license)))


def write_zip(folder, path):
    temporary = path + ".part"
    with zipfile.ZipFile(temporary, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for base, folders, files in os.walk(folder):
            folders.sort()
            inside = os.path.relpath(base, folder)
            prefix = FOLDER_NAME if inside == "." else FOLDER_NAME + "/" + inside.replace(os.sep, "/")
            archive.write(base, prefix + "/")
            for name in sorted(files):
                archive.write(os.path.join(base, name), prefix + "/" + name)
    os.replace(temporary, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--strip", required=True, help="the MinGW-w64 strip program")
    parser.add_argument("--content", required=True, help="the host build's game folder")
    parser.add_argument("--fonts", required=True)
    parser.add_argument("--readme", required=True)
    parser.add_argument("--license", action="append", default=[], metavar="LABEL=FILE")
    parser.add_argument("--folder", required=True)
    parser.add_argument("--zip", required=True)
    args = parser.parse_args()
    write_folder(args)
    write_zip(args.folder, args.zip)


if __name__ == "__main__":
    main()
