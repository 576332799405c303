"""Writes the README's screenshots into docs/ from the real game in a window under Xvfb.
Usage: python3 docs/make_screenshots.py [path/to/housecoat] [--only=level1|level15|mastery|shapes|rate]
(default build/release/housecoat; without --only every screenshot)"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "desktop"))
from window import Window, control, playable, ready, under_xvfb  # noqa: E402

SWIPES = {"right": (150, 0), "left": (-150, 0), "up": (0, 150), "down": (0, -150)}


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
    # The same picture in fewer bytes (scripts/setup xvfb installs optipng).
    if shutil.which("optipng"):
        subprocess.run(["optipng", "-quiet", "-o2", path], check=True)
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
    # The tutorial's hand halfway along the first move it teaches.
    win.ask("frames 40")
    shot(win, "tutorial-hand.png")
    moves = win.ask("solve")["moves"]
    for m in moves[:3]:
        swipe(win, m)
    shot(win, "play-level1.png")
    # The next slide caught in the middle (the painter leans into it), then its landing.
    win.ask(f"key {moves[3]}")
    win.ask("frames 3")
    shot(win, "slide-stretch.png")
    step_until(win, lambda s: not any(w["moving"] for w in s["walls"]), 120, 1)
    shot(win, "landing-squash.png")
    for m in moves[4:-1]:
        swipe(win, m)
    # The last move finishes the wall: its seams glow and its paint bursts off it.
    win.ask(f"key {moves[-1]}")
    step_until(win, lambda s: any(w["wallSuccessfullyCompleted"] for w in s["walls"]), 120, 1)
    win.ask("frames 4")
    shot(win, "wall-burst.png")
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
    step_until(win, lambda s: s["game"]["levelCompleted"], 120, 1)
    win.ask("frames 50")
    shot(win, "level-confetti.png")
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


# Phones upright and turned, a small phone, a tablet, desktop windows and an ultrawide screen.
SHAPES = ["540x960", "390x844", "360x780", "820x1180", "1280x720", "844x390", "1920x1080", "2560x1080"]


def screen_shapes(exe, level=4):
    """Play and level complete at every shape, the skip button taking each wall after half a
    second (a copy of the content with that one setting changed)."""
    content = tempfile.mkdtemp(prefix="hc-docs-content-")
    shutil.copytree(os.path.join(HERE, "..", "content"), content, dirs_exist_ok=True)
    config = os.path.join(content, "Config", "ulmaro_housecoat_1.0.txt")
    with open(config, encoding="utf-8") as f:
        doc = json.load(f)
    doc["game_settings"]["skip_wall_button_appear_delay"] = 0.5
    with open(config, "w", encoding="utf-8") as f:
        json.dump(doc, f)
    os.environ["HC_CONTENT_DIR"] = content
    try:
        for shape in SHAPES:
            data = tempfile.mkdtemp(prefix="hc-docs-")
            win = Window(exe, "--window", shape, "--seed", "9", "--msaa", "4", "--dt", "0.0166667", "--step",
                         data_dir=data)
            win.ask(f"pref set level int {level}")
            win.ask("load GameplayScene")
            step_until(win, ready("Canvas/Menu/Play"))
            win.ask("frames 20")
            win.ask("click Canvas/Menu/Play")
            step_until(win, lambda s: playable(s) is not None)
            moves = win.ask("solve")["moves"]
            for m in moves[:2]:
                swipe(win, m)
            for wall in range(4):
                step_until(win, ready("Canvas/HUD/SkipWall"), 600, 5)
                win.ask("frames 40")  # the button has sprung in
                if wall == 0:
                    shot(win, f"screen-{shape}-play.png")
                win.ask("click Canvas/HUD/SkipWall")
                win.ask("frames 50")
            step_until(win, ready("Canvas/LevelCompleted/Next"))
            win.ask("frames 90")
            shot(win, f"screen-{shape}-level-complete.png")
            win.close()
            shutil.rmtree(data, ignore_errors=True)
    finally:
        del os.environ["HC_CONTENT_DIR"]
        shutil.rmtree(content, ignore_errors=True)


def rate_popup(exe):
    data = tempfile.mkdtemp(prefix="hc-docs-")
    win = Window(exe, "--seed", "9", "--msaa", "4", "--dt", "0.0166667", "--step", data_dir=data)
    win.ask("pref set level int 7")
    step_until(win, ready("Canvas/RatePopup/Panel/Later"))
    win.ask("frames 30")
    shot(win, "rate-popup.png")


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
    if wanted in ("", "shapes"):
        screen_shapes(exes[0])
    if wanted in ("", "rate"):
        rate_popup(exes[0])
