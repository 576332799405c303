#!/usr/bin/env python3
"""Writes a wall layout template from rows of text, for hand-made test walls.

Rows come top row first: '.' free, 'S' the painter's start (free), '#' a blocked cell. Each '#'
becomes a one-cell fixture (Window_1x1 unless --fixture names another one-cell kind). The file is
written by `wallgen --rows`, the one writer of wall files, so build it first.

    tools/wall_from_rows.py content/Walls/Test/Open4x5.json <<< $'....\n....\n....\n....\nS...'
"""
import argparse
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def wallgen_binary(given):
    for candidate in (given, os.environ.get("HC_WALLGEN"), os.path.join(ROOT, "build", "ci", "wallgen"),
                      shutil.which("wallgen")):
        if candidate and os.path.isfile(candidate) and os.access(candidate, os.X_OK):
            return candidate
    raise SystemExit("wallgen not found: build it (cmake --build --preset ci) or pass --wallgen")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--fixture", default="Window_1x1", help="the one-cell fixture kind for '#'")
    ap.add_argument("--wallgen", help="the wallgen binary (default: build/ci/wallgen, then PATH)")
    a = ap.parse_args()
    done = subprocess.run([wallgen_binary(a.wallgen), "--rows", a.out, "--fixture", a.fixture],
                          stdin=sys.stdin)
    sys.exit(done.returncode)


if __name__ == "__main__":
    main()
