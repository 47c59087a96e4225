#!/usr/bin/python3
"""Packs the browser site into one zip, as a game-hosting site takes an
HTML5 game: index.html at the zip's root, every other file beside it (the
page names them all by relative paths), nothing else.

    zip_site.py SITE ZIP

The zip is the same bytes for the same site (the files in name order, each
with one fixed time), and written only when the site changed.
"""

import io
import os
import sys
import zipfile

# Any time will do: the zip's content is the site's, not the clock's.
STAMP = (2026, 1, 1, 0, 0, 0)
# Already compressed: stored as they are.
STORED = (".png", ".zip")


def packed(site):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        for name in sorted(os.listdir(site)):
            path = os.path.join(site, name)
            if name.startswith(".") or not os.path.isfile(path):
                continue
            info = zipfile.ZipInfo(name, STAMP)
            info.external_attr = 0o644 << 16
            info.compress_type = zipfile.ZIP_STORED if name.endswith(STORED) else zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    return out.getvalue()


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: zip_site.py SITE ZIP")
    site, target = sys.argv[1], sys.argv[2]
    if not os.path.isfile(os.path.join(site, "index.html")):
        sys.exit(f"zip_site.py: no index.html in {site}")
    body = packed(site)
    try:
        with open(target, "rb") as f:
            if f.read() == body:
                return
    except FileNotFoundError:
        pass
    with open(target + ".part", "wb") as f:
        f.write(body)
    os.replace(target + ".part", target)


if __name__ == "__main__":
    main()
