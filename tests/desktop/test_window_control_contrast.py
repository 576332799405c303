"""Controls that stand out, measured on the window's picture at a portrait and a landscape shape:
with high contrast on, every control a player could press on each screen of the walk over the
game (screens_tour.py: menu, settings, exit question, the map of the levels, the play screen
with its retry controls and TIP, level complete, the rate popup, the editor) has its face's fill,
or the outline round it, at least 3:1 from what is drawn just beside it, on each of its sides
(a side that runs along another control, or off the screen, is left out). With it off the
figures are printed, the game's own look, for the record."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from contrast import contrast, median_colour  # noqa: E402
from screens_tour import tour  # noqa: E402
from window import Window, check, main, under_xvfb  # noqa: E402

SHAPES = ((540, 960), (1280, 720))


def away(w, h):
    """Where what is beside a control is read: the band just past the widest outline the game
    draws round a face (a 180th of the screen's shorter side, at least 2 pixels), three pixels
    deep, so it lands on the fill the control sits on and not past that fill's own edge."""
    outline = max(2, round(min(w, h) / 180))
    return (outline + 1, outline + 4)


def sides(box):
    """For each side of a box (x0, y0, x1, y1; rows from the top): a function giving the band of
    pixels from d0 to d1 pixels out from that edge (negative: inside), over the middle 60% of the
    side, away from rounded corners."""
    x0, y0, x1, y1 = box
    mx0, mx1 = x0 + 0.2 * (x1 - x0), x1 - 0.2 * (x1 - x0)
    my0, my1 = y0 + 0.2 * (y1 - y0), y1 - 0.2 * (y1 - y0)
    return {
        "top": lambda d0, d1: (mx0, y0 - d1, mx1, y0 - d0),
        "bottom": lambda d0, d1: (mx0, y1 + d0, mx1, y1 + d1),
        "left": lambda d0, d1: (x0 - d1, my0, x0 - d0, my1),
        "right": lambda d0, d1: (x1 + d0, my0, x1 + d1, my1),
    }


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def control_contrasts(win, screen, tag):
    s = win.state()
    w, h, rows = win.screenshot(f"{screen}-{tag}.png")

    def pixels(b):
        x0, y0 = max(0, math.floor(b[0])), max(0, math.floor(b[1]))
        x1, y1 = min(w, math.ceil(b[2])), min(h, math.ceil(b[3]))
        return [rows[y][x] for y in range(y0, y1) for x in range(x0, x1)]

    drawn = {g["path"]: g["rect"] for g in s["ui"]["graphics"] if g["kind"] == "image"}
    faces = {}
    for c in s["controls"]:
        if not c["reachable"]:
            continue
        rect = drawn.get(c["face"]) if c["face"] else None
        check(rect is not None, f"{c['path']} on {screen} at {tag} shows a face: {c['face']}")
        x, y, rw, rh = rect
        faces[c["path"]] = (x, h - (y + rh), x + rw, h - y)
    near, far = away(w, h)
    out = []
    for path, box in faces.items():
        ratios = {}
        for side, band in sides(box).items():
            beside = band(near, far)
            if beside[0] < 0 or beside[1] < 0 or beside[2] > w or beside[3] > h:
                continue
            if any(overlaps(band(0, far), other) for p, other in faces.items() if p != path):
                continue
            behind = median_colour(pixels(beside))
            fill = median_colour(pixels(band(-6, -3)))  # just inside the edge, clear of a label
            rim = median_colour(pixels(band(0.5, 1.5)))  # where an outline runs
            ratios[side] = round(max(contrast(fill, behind), contrast(rim, behind)), 2)
        if ratios:
            out.append((screen, path, min(ratios.values()), ratios))
    return out


def test(exe):
    for w, h in SHAPES:
        for high in (False, True):
            tag = f"{w}x{h}-{'high' if high else 'plain'}"
            win = Window(exe, "--msaa", "0", "--step", "--window", f"{w}x{h}")
            try:
                win.ask("edge-smoothing off")
                win.ask(f"high-contrast {'on' if high else 'off'}")
                seen = []
                tour(win, lambda screen: seen.extend(control_contrasts(win, screen, tag)))
                for screen, path, ratio, by_side in seen:
                    print(f"{tag} {screen:15} {ratio:5.2f} {path} {by_side}")
                for screen in ("menu", "settings", "exit", "map", "play-retry-tip", "complete", "rate", "editor"):
                    check(any(on == screen for on, *_ in seen), f"controls measured on {screen} at {tag}")
                for part in ("HUD/Retry/Restart", "HUD/Retry/Undo", "HUD/MoveTip/TipButton", "LevelCompleted/Next"):
                    check(any(p.endswith(part) for _, p, *_ in seen), f"{part} measured at {tag}")
                low = [f"{path} on {screen}: {ratio}:1 {by_side}" for screen, path, ratio, by_side in seen if ratio < 3.0]
                check(not high or not low, f"controls under 3:1 at {tag}: {low}")
                win.quit_cleanly()
            finally:
                win.close()


if __name__ == "__main__":
    under_xvfb(os.path.abspath(__file__))
    main(test)
