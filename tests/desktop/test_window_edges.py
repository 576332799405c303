"""Edge smoothing in the window. Without multisampling the scene goes through the smoothing pass
by default: a dark slab tilted against the sky shows the stairs of its edges when the pass is
off and smooth edges when it is on (the edge's position steps once per stair without it and
follows the true line with it), while every flat pixel comes out the same; screenshots taken
with --screenshot show the smoothed picture; the UI is drawn after the pass, so a button and its
label are the same pixels with the pass on and off; with multisampling the pass stays off unless
asked for."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from window import Window, check, content_with_scene, main, read_png, under_xvfb  # noqa: E402

SIZE = 400
# A black slab tilted 17 degrees, facing the camera of the sandbox scene, with sky all round.
SLAB = {"name": "Slab", "rotation": [0, 0, 17], "scale": [4, 4, 0.1],
        "components": [{"type": "MeshRenderer", "mesh": "cube", "color": [0, 0, 0, 1]}]}
# The slab's upper edge runs shallow (17 degrees) across these columns, its left edge steep
# across these rows; both windows hold the whole of the edge and only sky and slab besides.
TOP_EDGE_COLUMNS, TOP_EDGE_ROWS = range(135, 230), (95, 175)
LEFT_EDGE_ROWS, LEFT_EDGE_COLUMNS = range(170, 270), (105, 185)


def luma(p):
    return (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255


def stair_error(positions):
    """Root mean square distance of an edge's measured positions from the straight line fitted
    through them: about 0.29 pixels for whole-pixel stairs, less for a smoothed edge."""
    xs = list(range(len(positions)))
    n = len(xs)
    mx, my = sum(xs) / n, sum(positions) / n
    slope = sum((x - mx) * (p - my) for x, p in zip(xs, positions)) / sum((x - mx) ** 2 for x in xs)
    return (sum((p - (my + slope * (x - mx))) ** 2 for x, p in zip(xs, positions)) / n) ** 0.5


def top_edge(rows):
    """Per column, the slab's coverage summed down the window: where the edge crosses it."""
    y0, y1 = TOP_EDGE_ROWS
    out = []
    for x in TOP_EDGE_COLUMNS:
        sky = luma(rows[y0][x])
        out.append(sum(min(1.0, max(0.0, 1.0 - luma(rows[y][x]) / sky)) for y in range(y0, y1)))
    return out


def left_edge(rows):
    """Per row, the slab's coverage summed across the window."""
    x0, x1 = LEFT_EDGE_COLUMNS
    out = []
    for y in LEFT_EDGE_ROWS:
        sky = luma(rows[y][x0])
        out.append(sum(min(1.0, max(0.0, 1.0 - luma(rows[y][x]) / sky)) for x in range(x0, x1)))
    return out


def in_between(rows, pixels):
    """Pixels neither sky nor slab: between a tenth and nine tenths of the sky's brightness."""
    return sum(1 for x, y, sky in pixels if 0.1 * sky < luma(rows[y][x]) < 0.9 * sky)


def check_smoothing(on, off):
    for name, edge in (("upper", top_edge), ("left", left_edge)):
        stairs, smooth = stair_error(edge(off)), stair_error(edge(on))
        check(stairs > 0.2, f"without the pass the slab's {name} edge shows its stairs ({stairs:.3f} px)")
        check(smooth < 0.4 * stairs,
              f"with the pass the {name} edge follows its line: {smooth:.3f} px off it against {stairs:.3f}")
    # Down every column across the upper edge, at least one pixel lies between sky and slab.
    y0, y1 = TOP_EDGE_ROWS
    columns_between = {True: 0, False: 0}
    for smoothed, rows in ((True, on), (False, off)):
        for x in TOP_EDGE_COLUMNS:
            sky = luma(rows[y0][x])
            if in_between(rows, [(x, y, sky) for y in range(y0, y1)]):
                columns_between[smoothed] += 1
    n = len(TOP_EDGE_COLUMNS)
    check(columns_between[False] < 0.1 * n, f"the plain edge is hard: {columns_between[False]} of {n} columns blend")
    check(columns_between[True] > 0.9 * n, f"the smoothed edge blends: {columns_between[True]} of {n} columns")
    # A pixel whose neighbourhood is flat is left exactly as drawn.
    lum = [[luma(p) for p in row] for row in off]
    flat = changed = 0
    for y in range(1, SIZE - 1):
        for x in range(1, SIZE - 1):
            around = [lum[y + j][x + i] for j in (-1, 0, 1) for i in (-1, 0, 1)]
            if max(around) - min(around) < 0.03:
                flat += 1
                changed += on[y][x] != off[y][x]
    check(flat > 0.8 * SIZE * SIZE, f"most of the picture is flat ({flat} pixels)")
    check(changed == 0, f"{changed} flat pixels changed with the pass")


def test_slab(exe, content, shots):
    win = Window(exe, "--msaa", "0", "--step", "--content", content, "--scene", "Edges", "--window",
                 f"{SIZE}x{SIZE}")
    try:
        win.ask("frames 2")
        w = win.state()["window"]
        check(w["framebuffer"] == [SIZE, SIZE], f"the window's framebuffer is {w['framebuffer']}")
        check(w["samples"] == 0 and w["edgeSmoothing"] is True,
              f"without multisampling the pass is on by default: {w['samples']} samples, {w['edgeSmoothing']}")
        _, _, on = win.screenshot("on.png")
        answer = win.ask("edge-smoothing off")
        check(answer == {"ok": True, "mode": "off", "edgeSmoothing": False, "samples": 0}, f"off: {answer}")
        _, _, off = win.screenshot("off.png")
        check_smoothing(on, off)
        check("error" in win.ask("edge-smoothing sometimes"), "an unknown mode is an error")
        check(win.ask("edge-smoothing")["mode"] == "off", "a refused mode changes nothing")
        check(win.ask("edge-smoothing auto")["edgeSmoothing"] is True, "auto turns it on again")
    finally:
        code, err = win.close()
    check(code == 0, f"the game ended with {code}: {err[-600:]}")

    # The command line's screenshot is of the smoothed picture too.
    shot = os.path.join(shots, "cli.png")
    r = subprocess.run([exe, "--msaa", "0", "--content", content, "--scene", "Edges", "--window", f"{SIZE}x{SIZE}",
                        "--data-dir", os.path.join(shots, "data"), "--screenshot", shot, "--frames", "2",
                        "--quit-after", "2"], capture_output=True, text=True, timeout=60)
    check(r.returncode == 0, f"--screenshot run: {r.returncode} {r.stderr[-600:]}")
    _, _, cli = read_png(shot)
    check(cli == on, "--screenshot writes the picture the pass makes")


def test_multisampled(exe, content):
    win = Window(exe, "--msaa", "4", "--step", "--content", content, "--scene", "Edges", "--window",
                 f"{SIZE}x{SIZE}")
    try:
        win.ask("frames 2")
        w = win.state()["window"]
        if w["samples"] < 2:
            print(f"note: this context gave no multisampling ({w['context']}); its default is not checked")
        else:
            check(w["edgeSmoothing"] is False, "with multisampling the pass is off by default")
            check(win.ask("edge-smoothing on")["edgeSmoothing"] is True, "asked for, the pass runs anyway")
    finally:
        code, err = win.close()
    check(code == 0, f"the game ended with {code}: {err[-600:]}")


def test_ui_unfiltered(exe):
    win = Window(exe, "--msaa", "0", "--step", "--seed", "5")
    try:
        win.ask("seconds 6")
        s = win.state()
        play = next((c for c in s["controls"] if c["path"] == "Canvas/Menu/Play"), None)
        check(play is not None and play["reachable"], "the menu's play button is up")
        h = s["window"]["framebuffer"][1]
        x, y, bw, bh = (round(v) for v in play["rect"])
        _, _, on = win.screenshot("menu-on.png")
        win.ask("edge-smoothing off")
        _, _, off = win.screenshot("menu-off.png")
        check(sum(a != b for ra, rb in zip(on, off) for a, b in zip(ra, rb)) > 100, "the pass changed the scene")
        # Inside the button (clear of its rounded border, where the scene shows through).
        inner = [(cx, cy) for cy in range(h - (y + bh) + 4, h - y - 4) for cx in range(x + 12, x + bw - 12)]
        label = sum(1 for cx, cy in inner if min(on[cy][cx]) > 230)
        check(label > 200, f"the button's white label is inside the box ({label} pixels)")
        diff = sum(1 for cx, cy in inner if on[cy][cx] != off[cy][cx])
        check(diff == 0, f"{diff} pixels of the button and its label changed with the pass")
    finally:
        code, err = win.close()
    check(code == 0, f"the game ended with {code}: {err[-600:]}")


def test(exe):
    content = content_with_scene("Edges", [SLAB])
    shots = tempfile.mkdtemp(prefix="hc-edges-shots-")
    try:
        test_slab(exe, content, shots)
        test_multisampled(exe, content)
        test_ui_unfiltered(exe)
    finally:
        shutil.rmtree(content, ignore_errors=True)
        shutil.rmtree(shots, ignore_errors=True)


if __name__ == "__main__":
    under_xvfb(__file__)
    main(test)
