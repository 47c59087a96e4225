#!/usr/bin/python3
"""Writes the two files of the browser site that list the site itself, from
the other files in it (./web.sh runs it once the site is complete):

- niku-matsuri-files.js: the build's name (a hash of every file's content)
  and each file's size and SHA-256, for the page (the sizes its loading bar
  counts against) and the service worker;
- service-worker.js: packaging/web/service-worker.js.in with that list in
  it, so that its bytes change with every build (which is how a browser
  learns that there is a new one).

    offline.py SITE

Each file is written only when its content changed, so that a build that
changed nothing leaves the site as it was.
"""

import hashlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATE = os.path.join(HERE, "..", "..", "packaging", "web", "service-worker.js.in")
LIST = "niku-matsuri-files.js"
WORKER = "service-worker.js"


def listing(site):
    files = {}
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if name in (LIST, WORKER) or name.startswith(".") or not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            body = f.read()
        files[name] = {"size": len(body), "sha256": hashlib.sha256(body).hexdigest()}
    whole = "".join(f"{name} {entry['sha256']}\n" for name, entry in files.items())
    return hashlib.sha256(whole.encode()).hexdigest()[:16], files


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: offline.py SITE")
    site = sys.argv[1]
    build, files = listing(site)
    # The list itself is in the site too, known by the build's name in it.
    files_json = json.dumps({**files, LIST: {"build": build}}, indent=1, sort_keys=True)
    write_if_changed(os.path.join(site, LIST),
                     "// The files of this build of the site (made by tools/web/offline.py).\n"
                     f"var NIKU_BUILD = {json.dumps(build)};\nvar NIKU_FILES = {files_json};\n")
    with open(TEMPLATE, encoding="utf-8") as f:
        template = f.read()
    worker = template.replace("@BUILD@", json.dumps(build)).replace("@FILES@", files_json)
    write_if_changed(os.path.join(site, WORKER), worker)
    print(build)


if __name__ == "__main__":
    main()
