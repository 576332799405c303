"""Writes the README's screenshots into docs/ from the real game in a window under Xvfb.
Usage: python3 docs/make_screenshots.py [path/to/housecoat] [--only=level1|level15|mastery]
(default build/release/housecoat; without --only every screenshot)"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "desktop"))
from window import Window, under_xvfb  # noqa: E402

SWIPES = {"right": (150, 0), "left": (-150, 0), "up": (0, 150), "down": (0, -150)}


def control(s, path):
    return next((c for c in s["controls"] if c["path"] == path), None)


def ready(path):
    return lambda s: (c := control(s, path)) is not None and c["reachable"] and not s["faders"]


def playable(s):
    return next((i for i, w in enumerate(s["walls"]) if w["canPaint"] and w["painterVisible"]
                 and not w["isFullyPainted"]), None)


def step_until(win, predicate, frames=600, by=5):
    for _ in range(0, frames, by):
        s = win.state()
        if predicate(s):
            return s
        win.ask(f"frames {by}")
    raise SystemExit("the game did not get there")


def swipe(win, move):
    dx, dy = SWIPES[move]
    win.ask(f"swipe 270 480 {270 + dx} {480 + dy} 4")
    step_until(win, lambda s: not any(w["moving"] for w in s["walls"]), 120, 2)


def shot(win, name):
    win.ask("frames 1")
    path = os.path.join(HERE, name)
    win.ask(f"screenshot {path}")
    print("wrote", path)


def yaw(s):
    return s["game"]["pivot"]["euler"][1] % 360


def level_one(exe):
    win = Window(exe, "--seed", "4", "--msaa", "4", "--dt", "0.0166667", "--step")
    step_until(win, ready("Canvas/Menu/Play"))
    win.ask("frames 30")
    shot(win, "menu.png")
    win.ask("click Canvas/Menu/Play")
    step_until(win, lambda s: playable(s) is not None)
    moves = win.ask("solve")["moves"]
    for m in moves[:3]:
        swipe(win, m)
    shot(win, "play-level1.png")
    for m in moves[3:]:
        swipe(win, m)
    # Halfway round to the next wall.
    start = yaw(win.state())
    step_until(win, lambda s: 30 < abs(yaw(s) - start) % 360 < 60, 600, 1)
    shot(win, "turn.png")
    for _ in range(3):
        step_until(win, lambda s: playable(s) is not None or s["game"]["levelCompleted"])
        if win.state()["game"]["levelCompleted"]:
            break
        for m in win.ask("solve")["moves"]:
            swipe(win, m)
    step_until(win, ready("Canvas/LevelCompleted/Next"))
    win.ask("frames 60")
    shot(win, "level-complete.png")
    win.close()


def later_level(exe, level):
    data = tempfile.mkdtemp(prefix="hc-docs-")
    win = Window(exe, "--seed", "9", "--msaa", "4", "--dt", "0.0166667", "--step", data_dir=data)
    win.ask(f"pref set level int {level}")
    step_until(win, ready("Canvas/Menu/Play"))
    win.ask("click Canvas/Menu/Play")
    step_until(win, lambda s: playable(s) is not None)
    moves = win.ask("solve")["moves"]
    for m in moves[:max(1, len(moves) // 2)]:
        swipe(win, m)
    shot(win, f"level-{level}.png")
    win.close()
    shutil.rmtree(data, ignore_errors=True)


def mastery(exe):
    """Level 2 played by the move tip: the swipe counter and the tip on the wall, then the level
    complete with its stars."""
    data = tempfile.mkdtemp(prefix="hc-docs-")
    win = Window(exe, "--seed", "6", "--msaa", "4", "--dt", "0.0166667", "--step", data_dir=data)
    win.ask("pref set level int 2")
    step_until(win, ready("Canvas/Menu/Play"))
    win.ask("click Canvas/Menu/Play")
    tip = "Canvas/HUD/MoveTip/TipButton"
    shown = False
    while not win.state()["game"]["levelCompleted"]:
        s = step_until(win, lambda s: s["game"]["levelCompleted"] or (ready(tip)(s) and playable(s) is not None),
                       1200, 10)
        if s["game"]["levelCompleted"]:
            break
        win.ask(f"click {tip}")
        s = win.state()
        if not shown and s["game"]["swipes"] == 2:
            win.ask("frames 20")
            shot(win, "wall-tip.png")
            shown = True
        swipe(win, s["game"]["tip"])
        win.ask("frames 2")
    step_until(win, ready("Canvas/LevelCompleted/Next"))
    win.ask("frames 150")
    shot(win, "level-complete-stars.png")
    win.close()
    shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    only = [a.split("=", 1)[1] for a in sys.argv[1:] if a.startswith("--only=")]
    exes = [a for a in sys.argv[1:] if not a.startswith("--only=")]
    if not exes:
        exes.append(os.path.join(HERE, "..", "build", "release", "housecoat"))
        sys.argv.append(exes[0])
    under_xvfb(os.path.abspath(__file__))
    wanted = only[0] if only else ""
    if wanted in ("", "level1"):
        level_one(exes[0])
    if wanted in ("", "level15"):
        later_level(exes[0], 15)
    if wanted in ("", "mastery"):
        mastery(exes[0])
