"""Writes the wall editor's screenshots into docs/ from the real game in a window under Xvfb, in a
portrait and a landscape window: the editor with its verdict marks, a wall with tiles out of reach, a shared wall opened
from its code and being played, and that wall saved and being renamed on the letter pad.
Usage: python3 docs/make_editor_screenshots.py [path/to/housecoat]   (default build/release/housecoat)"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "desktop"))
from window import Window, under_xvfb  # noqa: E402

# A 6x6 wall that can be painted, but not from every position the player can reach.
TRAPPING = [("Window_1x1", x, z) for x, z in [(1, 3), (2, 2), (3, 3), (0, 2), (3, 5), (4, 3), (2, 0)]]
# Walls/5x5/1 of the catalogue less a window: three tiles out of reach.
FAULTY = ((5, 5), (1, 0), [("Door_1x2", 0, 0), ("Window_1x1", 2, 1), ("Window_1x1", 4, 1)])
# A wall of the catalogue, as a friend would send it.
SHARED = "Walls/6x7/3"


def catalogue_wall(path):
    """Size, start and fixtures of a catalogue layout."""
    with open(os.path.join(HERE, "..", "content", path + ".json"), encoding="utf-8") as f:
        wall = json.load(f)
    board = next(c for c in wall["children"] if c["name"] == "Board")
    env = next(c for c in wall["children"] if c["name"] == "Environment")
    start, fixtures = None, []
    for e in env["children"]:
        x, z = e["position"][0], e["position"][2]
        if e.get("tag") == "PainterStartPos":
            start = (x, z)
        else:
            fixtures.append((e["template"].split("/")[-1], x, z))
    return (board["scale"][0], board["scale"][2]), start, fixtures


def shot(win, path):
    win.ask("frames 2")
    win.ask(f"screenshot {path}")
    print("wrote", path)


def build(win, size, start, fixtures):
    win.ask(f"editor-new {size[0]} {size[1]}")
    win.ask(f"editor-start {start[0]} {start[1]}")
    answer = None
    for kind, x, z in fixtures:
        answer = win.ask(f"editor-place {kind} {x} {z}")
    return answer


SIZES = [(390, 844), (1280, 720)]
# Every shape the game supports, for a look at them all (HC_SHOT_SIZES=all; docs/ keeps the two above).
ALL_SIZES = [(540, 960), (390, 844), (360, 780), (820, 1180), (1280, 720), (844, 390), (1920, 1080), (2560, 1080)]


def main(exe, out=HERE):
    for w, h in ALL_SIZES if os.environ.get("HC_SHOT_SIZES") == "all" else SIZES:
        win = Window(exe, "--msaa", "4", "--dt", "0.0166667", "--step", "--window", f"{w}x{h}")
        win.ask("frames 10")
        win.ask("editor")
        win.ask("frames 5")
        built = build(win, (6, 6), (0, 0), TRAPPING)
        print("verdict:", built["verdict"]["text"] if built else None)
        # The tool on a wider fixture, so its footprint shows beside its name.
        for _ in range(3):
            win.ask("click Canvas/Edit/NextTool")
        shot(win, os.path.join(out, f"editor-verdict-{w}x{h}.png"))
        build(win, *FAULTY)
        shot(win, os.path.join(out, f"editor-fault-{w}x{h}.png"))

        build(win, *catalogue_wall(SHARED))
        code = win.ask("editor-code").get("code")
        print("code:", code)
        win.ask("editor-new 5 5")
        opened = win.ask(f"editor-paste {code}")
        moves = opened["verdict"]["solution"]
        win.ask("editor-play")
        for m in moves[:max(1, len(moves) // 2)]:
            win.ask(f"key {m}")
            win.ask("frames 30")
        shot(win, os.path.join(out, f"editor-play-{w}x{h}.png"))

        # The wall saved, then renamed on the letter pad.
        win.ask("editor-back")
        win.ask("click Canvas/Edit/Save")
        win.ask("frames 2")
        win.ask("click Canvas/Edit/Rename")
        win.ask("frames 1")
        for _ in range(len("wall 1")):
            win.ask("key backspace")
            win.ask("frames 1")
        for key in ["Shift", "Key_b", "Key_a", "Key_c", "Key_k", "Space", "Key_p", "Key_o", "Key_r"]:
            win.ask(f"click Canvas/Rename/{key}")
        shot(win, os.path.join(out, f"editor-rename-{w}x{h}.png"))
        win.close()


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.argv.append(os.path.join(HERE, "..", "build", "release", "housecoat"))
    under_xvfb(os.path.abspath(__file__))
    main(sys.argv[1], os.environ.get("HC_SHOTS_DIR", HERE))
