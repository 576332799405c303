#!/usr/bin/env python3
"""Writes a wall layout template from rows of text, for hand-made test walls.

Rows come top row first: '.' free, 'S' the painter's start (free), '#' a blocked cell. Each '#'
becomes a one-cell fixture, unless --fixture names a template to use for them.

    tools/wall_from_rows.py content/Walls/Test/Open4x5.json <<< $'....\n....\n....\n....\nS...'
"""
import argparse
import json
import sys


def wall(rows, fixture=None):
    height, width = len(rows), len(rows[0])
    if any(len(r) != width for r in rows):
        raise SystemExit("rows differ in length")
    env = []
    start = None
    for r, row in enumerate(rows):
        z = height - 1 - r
        for x, c in enumerate(row):
            if c == "S":
                start = (x, z)
            elif c == "#":
                if fixture:
                    env.append({"template": fixture, "position": [x, 0, z]})
                else:
                    env.append({"name": f"Block_{x}_{z}", "position": [x, 0, z],
                                "components": [{"type": "KyHomeObject", "size_x": 1, "size_y": 1}]})
            elif c != ".":
                raise SystemExit(f"unknown cell {c!r}")
    if start is None:
        raise SystemExit("no start cell 'S'")
    env.insert(0, {"name": "Start", "tag": "PainterStartPos", "position": [start[0], 0, start[1]],
                   "components": [{"type": "KyHomeObject", "size_x": 1, "size_y": 1}]})
    corner = [-width / 2, 0, -height / 2]
    return {
        "name": "Wall",
        "components": [{"type": "Ky_Wall_Manager", "board": {"ref": "Board"}}],
        "children": [
            {"name": "Board", "scale": [width, 1, height], "components": [
                {"type": "MeshRenderer", "mesh": "quad", "color": [0.8, 0.78, 0.74, 1]},
                {"type": "KyBoderHelper"},
                {"type": "KyBoderManager", "tileTemplate": "Tiles/Tile", "painterTemplate": "Painter/Painter",
                 "tilesParent": {"ref": "Tiles"}, "environmentParent": {"ref": "Environment"}}]},
            {"name": "Tiles", "position": corner},
            {"name": "Environment", "position": corner,
             "components": [{"type": "Ky_Start_Pos", "board": {"ref": "Board"}}], "children": env},
        ],
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--fixture")
    a = ap.parse_args()
    rows = [line.strip() for line in sys.stdin if line.strip()]
    with open(a.out, "w") as f:
        json.dump(wall(rows, a.fixture), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
