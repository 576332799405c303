"""Writes the README's accessibility screenshots into docs/ from the real game in a window under
Xvfb: the keyboard focus on the menu, the settings layer with its reduced-motion and high-contrast
switches, and a wall in high contrast, each at a portrait and a landscape shape.
Usage: python3 docs/make_accessibility_screenshots.py [path/to/housecoat] (default build/release/housecoat)"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "desktop"))
from window import Window, under_xvfb  # noqa: E402

SHAPES = ("540x960", "844x390")


def reachable(win, path):
    for _ in range(120):
        s = win.state()
        c = next((c for c in s["controls"] if c["path"] == path), None)
        if c and c["reachable"] and not s["faders"]:
            return s
        win.ask("frames 5")
    raise SystemExit(f"{path} never became reachable")


def tab_to(win, path):
    for _ in range(12):
        if win.state()["accessibility"]["focus"] == path:
            return
        win.ask("key tab")
        win.ask("frames 2")
    raise SystemExit(f"Tab never reached {path}")


def shot(win, name):
    win.ask("frames 2")
    path = os.path.join(HERE, name)
    win.ask(f"screenshot {path}")
    print("wrote", path)


def shapes(exe, shape):
    data = tempfile.mkdtemp(prefix="hc-docs-")
    win = Window(exe, "--seed", "4", "--msaa", "4", "--dt", "0.0166667", "--step", "--window", shape, data_dir=data)
    reachable(win, "Canvas/Menu/Play")
    win.ask("frames 30")
    tab_to(win, "Canvas/Menu/Play")
    shot(win, f"a11y-focus-{shape}.png")
    tab_to(win, "Canvas/Menu/TopBar/SettingsButton")
    win.ask("key enter")
    reachable(win, "Canvas/SettingsLayer/Panel/MotionSlot/ReducedMotion")
    win.ask("frames 30")
    tab_to(win, "Canvas/SettingsLayer/Panel/ContrastSlot/HighContrast")
    win.ask("key enter")
    win.ask("frames 2")
    tab_to(win, "Canvas/SettingsLayer/Panel/MotionSlot/ReducedMotion")
    shot(win, f"a11y-settings-{shape}.png")
    win.ask("key escape")
    # Level 5's yellow, the paint nearest a bare tile, half painted.
    win.ask("pref set level int 5")
    win.ask("load GameplayScene")
    reachable(win, "Canvas/Menu/Play")
    win.ask("click Canvas/Menu/Play")
    win.ask("frames 90")
    moves = win.ask("solve")["moves"]
    for m in moves[:len(moves) // 2]:
        win.ask(f"key {m}")
        win.ask("frames 40")
    shot(win, f"a11y-high-contrast-{shape}.png")
    win.close()


def main():
    exe = next((a for a in sys.argv[1:] if not a.startswith("--")),
               os.path.join(HERE, "..", "build", "release", "housecoat"))
    for shape in SHAPES:
        shapes(exe, shape)


if __name__ == "__main__":
    under_xvfb(os.path.abspath(__file__))
    main()
