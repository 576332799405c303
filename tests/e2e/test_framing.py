"""The house in full view on every screen: for every wall size of the catalogue and seven screen
shapes, the house's boxes (body with its base, roof, chimney) are projected here with the
camera the game reports, and must stay on the screen and clear of every visible text, image and
control, on the menu, in play (with the skip button in view) and on level complete through the
spin; also on a phone with a notch and a home bar. The interface keeps inside the safe area and
no two of its pieces lie over each other. The hand of the swipe hint is meant to sit on the wall
and is left out.

    python3 tests/e2e/test_framing.py build/ci/housecoat
"""
import json
import math
import os
import shutil
import sys
import tempfile
import threading

from driver import Game, check, main, reachable, wait_for

CONTENT = os.environ.get("HC_CONTENT_DIR") or os.path.join(os.path.dirname(__file__), "..", "..", "content")
CONFIG = "Config/ulmaro_housecoat_1.0.txt"
SCREENS = {"4:9": (400, 900), "9:19.5": (720, 1560), "9:16": (1080, 1920), "3:4": (900, 1200), "1:1": (1000, 1000),
           "16:9": (1280, 720), "21:9": (1680, 720)}
# A phone with a notch and a home bar (left, bottom, right, top in pixels), upright and turned.
NOTCHED = {"9:19.5 notched": ((720, 1560), "0 60 0 110"), "19.5:9 notched": ((1560, 720), "110 50 110 0")}
# Meant to sit over the wall: the hint's pointing hand.
ON_THE_WALL = ("Canvas/Tutorial/Hand",)
# Dialogs that open over everything on purpose.
MODAL = ("Canvas/SettingsLayer", "Canvas/ExitLayer", "Canvas/RatePopup", "ConsentPopup")


def wall_sizes():
    root = os.path.join(CONTENT, "Walls")
    sizes = []
    for name in sorted(os.listdir(root)):
        folder = os.path.join(root, name)
        layouts = sorted(f[:-5] for f in os.listdir(folder) if f.endswith(".json"))
        if "x" in name and layouts:
            sizes.append((name, [f"Walls/{name}/{layouts[k % len(layouts)]}" for k in range(4)]))
    return sizes


def rotation(euler):
    """World rotation matrix of Euler angles in degrees, z first, then x, then y."""
    x, y, z = (math.radians(a) for a in euler)
    rx = [[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]]
    ry = [[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]]
    rz = [[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    return mul(ry, mul(rx, rz))


def project(cam, screen, point):
    """Pixels from the bottom-left, as the renderer draws a point with this camera."""
    r = rotation(cam["euler"])
    d = [point[i] - cam["position"][i] for i in range(3)]
    c = [sum(r[k][i] * d[k] for k in range(3)) for i in range(3)]  # the transpose: world to camera
    check(c[2] > 0.1, f"a corner of the house is behind the camera: {point}")
    f = 1 / math.tan(math.radians(cam["fieldOfView"]) / 2)
    nx = c[0] / c[2] * f / cam["aspect"] + cam["lensShift"][0]
    ny = c[1] / c[2] * f + cam["lensShift"][1]
    return (nx + 1) / 2 * screen[0], (ny + 1) / 2 * screen[1]


def box_rects(s, screen):
    rects = []
    for b in s["game"]["house"]["boxes"]:
        pts = [project(s["game"]["camera"], screen, [(b["max"] if i >> k & 1 else b["min"])[k] for k in range(3)])
               for i in range(8)]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        rects.append((b["name"], min(xs), min(ys), max(xs), max(ys)))
    return rects


def covers(s):
    """What the house must keep clear of: every visible graphic and every control a player can press."""
    out = []
    for g in s["ui"]["graphics"]:
        if g["alpha"] < 0.05 or g["path"].startswith(ON_THE_WALL) or g["path"].startswith(MODAL):
            continue
        out.append((g["path"] + (f" '{g['text']}'" if g["kind"] == "text" else ""), g["rect"]))
    for c in s["controls"]:
        if c["active"] and c["interactable"] and not c["path"].startswith(MODAL):
            out.append((c["path"] + " (control)", c["rect"]))
    return out


def check_apart(s, where):
    """No visible piece of the interface lies over another (a label over its own button is one piece)."""
    shown = [g for g in s["ui"]["graphics"] if g["alpha"] >= 0.05 and not g["path"].startswith(ON_THE_WALL)
             and not g["path"].startswith(MODAL)]
    for i, a in enumerate(shown):
        for b in shown[i + 1:]:
            if b["path"].startswith(a["path"] + "/") or a["path"].startswith(b["path"] + "/"):
                continue
            ax, ay, aw, ah = a["rect"]
            bx, by, bw, bh = b["rect"]
            overlap = min(ax + aw, bx + bw) - max(ax, bx) > 0.5 and min(ay + ah, by + bh) - max(ay, by) > 0.5
            check(not overlap, f"{where}: {a['path']} {a['rect']} and {b['path']} {b['rect']} overlap")


def check_clear(s, screen, where):
    check_apart(s, where)
    sx, sy, sw, sh = s["ui"]["safeArea"]
    for g in s["ui"]["graphics"]:
        # The skip button slides in from beyond the edge and back out by design.
        if g["alpha"] < 0.05 or g["path"].startswith("Canvas/HUD/SkipWall"):
            continue
        x, y, w, h = g["rect"]
        check(x >= sx - 1 and y >= sy - 1 and x + w <= sx + sw + 1 and y + h <= sy + sh + 1,
              f"{where}: {g['path']} {g['rect']} reaches outside the safe area {s['ui']['safeArea']}")
    names = {b["name"] for b in s["game"]["house"]["boxes"]}
    check({"body", "roof", "chimney"} <= names, f"{where}: the house reports body, roof and chimney: {names}")
    for name, x0, y0, x1, y1 in box_rects(s, screen):
        check(x0 >= 0 and y0 >= 0 and x1 <= screen[0] and y1 <= screen[1],
              f"{where}: the {name} leaves the screen: {[round(v) for v in (x0, y0, x1, y1)]} on {screen}")
        for what, (rx, ry, rw, rh) in covers(s):
            overlap = min(x1, rx + rw) - max(x0, rx) > 0.5 and min(y1, ry + rh) - max(y0, ry) > 0.5
            check(not overlap, f"{where}: the {name} {[round(v) for v in (x0, y0, x1, y1)]} meets {what} "
                               f"{[rx, ry, rw, rh]}")


def play_house(g, screen, size, walls):
    where = f"{size} walls at {screen[0]}x{screen[1]}"
    g.ask("pref set level int 12")
    for k, w in enumerate(walls, 1):
        g.ask(f"pref set wall_{k} string {w}")
    g.ask("load GameplayScene")
    wait_for(g, lambda s: s.get("game") and s["game"]["house"] and reachable(s, "Canvas/Menu/Play")
             and not s["faders"], f"{where}: the menu")
    g.ask("seconds 0.5")
    s = g.ask("state")
    check(s["game"]["house"]["paths"] == walls, f"{where}: the house is built from {walls}")
    check_clear(s, screen, f"{where}, menu")
    check("error" not in g.ask("click Canvas/Menu/Play"), f"{where}: play starts")
    g.ask("seconds 1.5")
    check_clear(g.ask("state"), screen, f"{where}, play")
    for wall in range(1, 5):
        s = wait_for(g, lambda s: reachable(s, "Canvas/HUD/SkipWall"), f"{where}: the skip button", 5.0)
        g.ask("seconds 0.6")
        check_clear(g.ask("state"), screen, f"{where}, wall {wall} with the skip button in view")
        check("error" not in g.ask("click Canvas/HUD/SkipWall"), f"{where}: skip on wall {wall}")
        g.ask("seconds 0.3")
        s = g.ask("state")
        if wall < 4:
            check_clear(s, screen, f"{where}, turning to wall {wall + 1}")
            g.ask("seconds 0.5")
            check_clear(g.ask("state"), screen, f"{where}, turned to wall {wall + 1}")
    check(s["game"]["levelCompleted"], f"{where}: the level is complete")
    # Once the ribbon has sprung in: through the rise, the turn and into the endless spin.
    g.ask("seconds 0.7")
    for k in range(8):
        s = g.ask("state")
        check_clear(s, screen, f"{where}, level complete at {1 + k * 0.5:.1f} s")
        g.ask("seconds 0.5")


def run_screen(exe, name, screen, failures, insets=None):
    g = Game(exe, "--seed", "5", "--screen", f"{screen[0]}x{screen[1]}")
    try:
        wait_for(g, lambda s: s["scene"] == "GameplayScene", "the gameplay scene", 10.0)
        if insets:
            check("error" not in g.ask(f"safe-area {insets}"), "the safe area is taken")
        for size, walls in wall_sizes():
            play_house(g, screen, size, walls)
    except AssertionError as e:
        failures.append(f"{name}: {e}")
    finally:
        g.close()


def test(exe):
    # The skip button comes in after half a second, not twenty, so every wall is reached quickly.
    content = tempfile.mkdtemp(prefix="hc-framing-")
    try:
        shutil.copytree(CONTENT, content, dirs_exist_ok=True)
        path = os.path.join(content, CONFIG)
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        doc["game_settings"]["skip_wall_button_appear_delay"] = 0.5
        with open(path, "w", encoding="utf-8") as f:
            json.dump(doc, f)
        os.environ["HC_CONTENT_DIR"] = content
        failures = []
        threads = [threading.Thread(target=run_screen, args=(exe, n, s, failures)) for n, s in SCREENS.items()]
        threads += [threading.Thread(target=run_screen, args=(exe, n, s, failures, i)) for n, (s, i) in NOTCHED.items()]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        check(not failures, "\n".join(failures))
    finally:
        shutil.rmtree(content, ignore_errors=True)


if __name__ == "__main__":
    main(test)
