"""The swipe counter, the retry controls and the level-complete screen at eight window shapes:
phones upright and turned, a tablet, desktop windows and an ultrawide screen. One game in one
window, resized from shape to shape (the phone shapes with the edges a notch and a home bar
keep), so every shape sees the widest count a player reaches: past 99 swipes on one wall.

During play the counter's text is on one line, inside the safe area and clear of the retry
controls, the other HUD controls and the wall; the retry controls are at least a fingertip
(44 pixels) a side, inside the safe area and clear of each other, the HUD's other controls and
pictures, and the wall. On the level-complete screen the ribbon, the stars, the tally's two
lines and NEXT are each on one line, inside the safe area and apart from each other, and the
retry controls are gone. The texts are measured as the renderer lays them out (the window's
`texts` command)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window  # noqa: E402
from window import Window, check, control, main, playable_index, ready, under_xvfb  # noqa: E402

SHAPES = [(540, 960), (390, 844), (360, 780), (820, 1180), (1280, 720), (844, 390), (1920, 1080), (2560, 1080)]
# The edges a phone keeps for itself, in pixels: left, bottom, right, top.
SAFE_EDGES = {(390, 844): (0, 34, 0, 47), (844, 390): (47, 21, 47, 0), (360, 780): (0, 0, 0, 24)}
# Room for the widest shape (windows may not be larger than the X screen's root).
window.XVFB_SCREEN = "-screen 0 2560x1440x24"

RESTART, UNDO = "Canvas/HUD/Retry/Restart", "Canvas/HUD/Retry/Undo"
COUNTER = "Canvas/HUD/SwipeCounter/Label"
FINGERTIP = 44  # pixels: the smallest control a finger hits without looking
WASTED = 101  # swipes on the first wall: three digits on the counter
OPPOSITE = {"right": "left", "left": "right", "up": "down", "down": "up"}


def inside(inner, outer, slack=0.5):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return x >= ox - slack and y >= oy - slack and x + w <= ox + ow + slack and y + h <= oy + oh + slack


def apart(a, b, gap=0.0):
    """The rectangles do not overlap, and stand at least GAP pixels apart."""
    return (a[0] + a[2] + gap <= b[0] or b[0] + b[2] + gap <= a[0] or
            a[1] + a[3] + gap <= b[1] or b[1] + b[3] + gap <= a[1])


def on_screen(r, screen):
    """More than a pixel of the rectangle is on the screen."""
    return r[2] > 0 and r[3] > 0 and not apart(r, (0, 0, *screen), -1)


def wall_box(win):
    cells = win.ask("cells")["cells"]
    x0 = min(c["screen"][0] - c["half"][0] for c in cells)
    x1 = max(c["screen"][0] + c["half"][0] for c in cells)
    y0 = min(c["screen"][1] - c["half"][1] for c in cells)
    y1 = max(c["screen"][1] + c["half"][1] for c in cells)
    return [x0, y0, x1 - x0, y1 - y0]


def texts_by_path(win):
    return {t["path"]: t for t in win.ask("texts")["texts"]}


def to_shape(win, w, h):
    """The window resized to W x H with the phone's kept edges; returns the settled state."""
    win.xdo("windowsize", win.window_id(), w, h)
    win.wait_for(lambda s: s["window"]["framebuffer"] == [w, h], f"the window at {w}x{h}", 20)
    left, bottom, right, top = SAFE_EDGES.get((w, h), (0, 0, 0, 0))
    win.ask(f"safe-area {left} {bottom} {right} {top}")
    # Laid out, and the camera come to rest on its framing for the new shape.
    last = None
    for _ in range(60):
        win.run_frames(3)
        now = wall_box(win) if playable_index(win.state()) is not None else None
        if now == last:
            break
        last = now
    else:
        raise AssertionError(f"at {w}x{h} the wall did not come to rest: {last}")
    s = win.state()
    check(s["ui"]["screen"] == [float(w), float(h)], f"the UI lays out at {w}x{h}: {s['ui']['screen']}")
    return s


def waste_swipes(win, n):
    """Back and forth along the first move's line: every swipe moves, the wall stays unfinished."""
    i = playable_index(win.state())
    there = win.ask("solve")["moves"][0]
    for k in range(1, n + 1):
        win.ask(f"key {there if k % 2 else OPPOSITE[there]}")
        s = win.wait_for(lambda s: s["game"]["swipes"] == k and not s["walls"][i]["moving"], f"swipe {k}", 10)
    check(not s["walls"][i]["isFullyPainted"], "the wall is still to paint")
    return s


def check_play(win, w, h, swipes):
    s = to_shape(win, w, h)
    safe, screen = s["ui"]["safeArea"], s["ui"]["screen"]
    texts = texts_by_path(win)
    counter = texts.get(COUNTER)
    check(counter is not None, f"{w}x{h}: the counter is drawn")
    check(counter["text"].startswith(f"SWIPES {swipes} \u00b7 PAR "), f"{w}x{h}: the counter reads {counter['text']!r}")
    check(counter["lines"] == 1, f"{w}x{h}: {counter['text']!r} on one line, not {counter['lines']}")
    check(inside(counter["ink"], safe), f"{w}x{h}: the counter {counter['ink']} inside the safe area {safe}")
    wall = wall_box(win)
    check(apart(counter["ink"], wall), f"{w}x{h}: the counter {counter['ink']} clear of the wall {wall}")

    retry = {p: control(s, p) for p in (RESTART, UNDO)}
    for path, c in retry.items():
        check(c is not None and c["active"], f"{w}x{h}: {path} shown during play")
        r = c["rect"]
        check(min(r[2], r[3]) >= FINGERTIP, f"{w}x{h}: {path} {r[2]:.0f}x{r[3]:.0f} pixels, a fingertip at least")
        check(inside(r, safe), f"{w}x{h}: {path} {r} inside the safe area {safe}")
        check(apart(r, wall), f"{w}x{h}: {path} {r} clear of the wall {wall}")
        check(apart(r, counter["ink"]), f"{w}x{h}: {path} clear of the counter")
    check(apart(retry[RESTART]["rect"], retry[UNDO]["rect"], 4),
          f"{w}x{h}: restart and undo apart: {retry[RESTART]['rect']} {retry[UNDO]['rect']}")
    check(s["game"]["canRestart"] and s["game"]["canUndo"], f"{w}x{h}: both act now")

    # The HUD's other controls and pictures on the screen now (the skip button, the tip, the
    # wall markers, the label).
    others = [(c["path"], c["rect"]) for c in s["controls"]
              if c["active"] and c["path"].startswith("Canvas/HUD/") and not c["path"].startswith("Canvas/HUD/Retry")]
    others += [(g["path"], g["rect"]) for g in s["ui"]["graphics"]
               if g["path"].startswith("Canvas/HUD/") and not g["path"].startswith(("Canvas/HUD/Retry", COUNTER))
               and g["kind"] == "image"]
    others += [(t["path"], t["ink"]) for t in texts.values()
               if t["path"].startswith("Canvas/HUD/") and not t["path"].startswith(("Canvas/HUD/Retry", COUNTER))]
    others = [(p, r) for p, r in others if on_screen(r, screen)]
    check(any(p.startswith("Canvas/HUD/WallMarkers") for p, _ in others), f"{w}x{h}: the wall markers are seen")
    for path, r in others:
        for mine, rect in ((RESTART, retry[RESTART]["rect"]), (UNDO, retry[UNDO]["rect"]), (COUNTER, counter["ink"])):
            check(apart(rect, r), f"{w}x{h}: {mine} {rect} clear of {path} {r}")
    return s


def settled_next(win):
    """The level-complete screen once NEXT has sprung in and stopped growing."""
    last = None
    for _ in range(100):
        win.run_frames(6)
        s = win.state()
        rect = control(s, "Canvas/LevelCompleted/Next")["rect"]
        if rect == last:
            return s
        last = rect
    raise AssertionError(f"NEXT did not come to rest: {last}")


def check_complete(win, w, h):
    to_shape(win, w, h)
    s = settled_next(win)
    safe = s["ui"]["safeArea"]
    texts = texts_by_path(win)
    for path in (RESTART, UNDO):
        c = control(s, path)
        check(c is None or not c["active"], f"{w}x{h}: {path} gone once the level is done")
    check(not any(g["path"].startswith("Canvas/HUD/Retry") for g in s["ui"]["graphics"]),
          f"{w}x{h}: nothing of the retry controls is drawn on the level-complete screen")
    pieces = []
    for path in ("Canvas/LevelCompleted/TopRibbon/Label", "Canvas/LevelCompleted/Tally/Total",
                 "Canvas/LevelCompleted/Tally/NextStar", "Canvas/LevelCompleted/Next/Content/Label"):
        t = texts.get(path)
        check(t is not None, f"{w}x{h}: {path} is drawn")
        check(t["lines"] == 1, f"{w}x{h}: {t['text']!r} on one line, not {t['lines']}")
        check(inside(t["ink"], safe), f"{w}x{h}: {t['text']!r} {t['ink']} inside the safe area {safe}")
        pieces.append((t["text"], t["ink"]))
    stars = [t["ink"] for p, t in texts.items() if p.startswith("Canvas/LevelCompleted/Stars/")]
    check(len(stars) == 3, f"{w}x{h}: three stars drawn: {stars}")
    x0, y0 = min(r[0] for r in stars), min(r[1] for r in stars)
    pieces.append(("the stars", [x0, y0, max(r[0] + r[2] for r in stars) - x0, max(r[1] + r[3] for r in stars) - y0]))
    button = control(s, "Canvas/LevelCompleted/Next")["rect"]
    check(inside(button, safe), f"{w}x{h}: NEXT {button} inside the safe area {safe}")
    pieces.append(("NEXT's button", button))
    # What the HUD still shows over it: the level's label and the wall markers.
    pieces += [(t["text"], t["ink"]) for p, t in texts.items() if p.startswith("Canvas/HUD/")]
    pieces += [(g["path"], g["rect"]) for g in s["ui"]["graphics"]
               if g["path"].startswith("Canvas/HUD/WallMarkers/") and g["kind"] == "image"]
    # A few pixels between any two, so no line touches the next (NEXT's word is on its button).
    for i, (a, ra) in enumerate(pieces):
        for b, rb in pieces[i + 1:]:
            if {a, b} != {"NEXT", "NEXT's button"}:
                check(apart(ra, rb, 3), f"{w}x{h}: {a!r} {ra} and {b!r} {rb} stand apart")
    return texts


def finish_level(win):
    """The solver's moves for the rest of the first wall and the two after it; the last wall is
    skipped, so the tally says what a skip costs (its widest line)."""
    for wall in range(3):
        s = win.wait_for(lambda s: playable_index(s) is not None, f"wall {wall + 1} to play", 30)
        i = playable_index(s)
        for m in win.ask("solve")["moves"]:
            n = s["game"]["swipes"]
            win.ask(f"key {m}")
            # The wall's last move finishes it: the count goes on to the next wall's.
            s = win.wait_for(lambda s: not s["walls"][i]["moving"] and
                             (s["game"]["swipes"] == n + 1 or s["walls"][i]["isFullyPainted"]), f"move {m}", 10)
    win.wait_for(lambda s: playable_index(s) is not None and ready("Canvas/HUD/SkipWall")(s), "the skip button", 60)
    win.ask("click Canvas/HUD/SkipWall")
    return win.wait_for(ready("Canvas/LevelCompleted/Next"), "the level-complete screen", 30)


def test(exe):
    win = Window(exe, "--seed", "9", "--msaa", "0")
    try:
        win.wait_for(ready("Canvas/Menu/Play"), "the menu", 30)
        win.ask("pref set level int 4")
        win.ask("load GameplayScene")
        win.wait_for(lambda s: s["game"] and s["game"]["level"] == 4 and ready("Canvas/Menu/Play")(s), "level 4's menu", 30)
        win.ask("click Canvas/Menu/Play")
        win.wait_for(lambda s: playable_index(s) is not None, "the first wall", 20)
        s = waste_swipes(win, WASTED)
        check(s["game"]["swipes"] > s["game"]["par"], f"over par: {s['game']['swipes']} of {s['game']['par']}")
        for w, h in SHAPES:
            check_play(win, w, h, WASTED)

        # Restart with the real mouse on the control where the state says it is, then the wall
        # is finished from its start.
        s = win.state()
        x, y, cw, ch = control(s, RESTART)["rect"]
        win.click(round(x + cw / 2), round(s["window"]["framebuffer"][1] - (y + ch / 2)))
        win.wait_for(lambda s: s["game"]["swipes"] == 0 and not s["game"]["canUndo"], "the wall started again", 10)

        texts = None
        finish_level(win)
        for w, h in SHAPES:
            texts = check_complete(win, w, h)
        line = texts["Canvas/LevelCompleted/Tally/NextStar"]["text"]
        check("no skip" in line, f"the tally says what the skipped wall cost: {line!r}")
        code, err = win.close()
        check(code == 0, f"the game ends cleanly: {code}\n{err[-2000:]}")
    finally:
        if win.proc.poll() is None:
            win.close()


if __name__ == "__main__":
    under_xvfb(os.path.abspath(__file__))
    main(test)
