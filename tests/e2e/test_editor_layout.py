"""The editor's screen at the eight shapes the game is played at, with and without a notch: no two
of its controls overlap, none leaves the safe area, the grid sits beside the tools when the
screen is wider than tall and between them when it is taller, and its cells stay large enough
to tap (40 px): a wall too large for that shows part of itself, with controls that pan over the
rest. Building, playing and a question on screen are each checked, with long texts on show; on a
small phone, every size the editor offers; and the rename layer with its letter pad."""
from driver import Game, check, main

SHAPES = [(540, 960), (390, 844), (360, 780), (820, 1180), (1280, 720), (844, 390), (1920, 1080), (2560, 1080)]
WALLS = [(4, 4), (7, 9), (10, 5), (8, 12)]
# The catalogue's widths for each number of rows: the sizes the editor offers.
WIDTHS = {4: (4, 7), 5: (5, 10), 6: (6, 8), 7: (5, 8), 8: (6, 9), 9: (5, 7), 10: (7, 10), 11: (6, 8), 12: (7, 8)}
TAP = 40
# Walls/5x5/1 of the catalogue, its start at (1, 0).
PAINTABLE = [("Door_1x2", 0, 0), ("Window_1x1", 2, 1), ("Window_1x1", 4, 1), ("Window_1x1", 4, 4)]


def pieces(s, under):
    """The rectangles of the pieces a player sees: each direct child of the panels, by path."""
    out = {}
    for g in s["ui"]["graphics"]:
        path = g["path"]
        for root in under:
            rest = path[len(root) + 1:] if path.startswith(root + "/") else None
            if rest and "/" not in rest:
                out[path] = g["rect"]
    return out


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    # Half a pixel of rounding is not an overlap.
    return min(ax + aw, bx + bw) - max(ax, bx) > 0.5 and min(ay + ah, by + bh) - max(ay, by) > 0.5


def inside(r, area):
    x, y, w, h = r
    ax, ay, aw, ah = area
    return x >= ax - 0.5 and y >= ay - 0.5 and x + w <= ax + aw + 0.5 and y + h <= ay + ah + 0.5


def check_screen(s, under, what, least=3):
    found = pieces(s, under)
    check(len(found) >= least, f"{what}: the editor shows next to nothing: {sorted(found)}")
    safe = s["ui"]["safeArea"]
    for path, r in found.items():
        check(inside(r, safe), f"{what}: {path} {r} leaves the safe area {safe}")
    # A backdrop holds what is drawn on it.
    paths = sorted(p for p in found if not p.endswith("/Box"))
    for i, a in enumerate(paths):
        for b in paths[i + 1:]:
            check(not overlap(found[a], found[b]), f"{what}: {a} {found[a]} overlaps {b} {found[b]}")
    return found


def check_grid(g, s, cols, rows, what):
    """The cells a finger taps: at least TAP px, the view inside the wall, and the pan controls
    there exactly when part of the wall is out of view; panning to the far corner shows its cell."""
    e = s["editor"]
    grid = e["gridRect"]
    shown = e["view"]["shown"]
    check(1 <= shown[0] <= cols and 1 <= shown[1] <= rows, f"{what}: the view {e['view']} is not of the wall")
    cell = min(grid[2] / shown[0], grid[3] / shown[1])
    check(cell >= TAP, f"{what}: cells of {cell:.1f} px are too small to tap ({e['view']})")
    paths = {gr["path"] for gr in s["ui"]["graphics"]}
    for axis, pair in ((0, ("PanLeft", "PanRight")), (1, ("PanDown", "PanUp"))):
        for name in pair:
            showing = f"Canvas/Edit/{name}" in paths
            check(showing == (shown[axis] < [cols, rows][axis]), f"{what}: {name} shown {showing}, view {e['view']}")
    if shown != [cols, rows]:
        for _ in range(cols + rows):
            for name, axis in (("PanRight", 0), ("PanUp", 1)):
                if shown[axis] < [cols, rows][axis]:
                    g.ask(f"click Canvas/Edit/{name}")
        g.ask("frames 1")
        after = g.ask("state")
        first = after["editor"]["view"]["first"]
        check(first == [cols - shown[0], rows - shown[1]], f"{what}: panned to {first}, not to the far corner")
        paths = {gr["path"] for gr in after["ui"]["graphics"]}
        check(f"Canvas/Grid/Cell_{cols - 1}_{rows - 1}" in paths, f"{what}: the far corner's cell is not drawn")
        check("Canvas/Grid/Cell_0_0" not in paths, f"{what}: a cell out of view is drawn")


def test_every_size_on_a_small_phone(exe):
    for notch in (False, True):
        g = Game(exe, "--screen", "390x844")
        try:
            if notch:
                g.ask("safe-area 0 34 0 47")
            g.ask("editor")
            g.ask("frames 3")
            for rows, (lo, hi) in WIDTHS.items():
                for cols in range(lo, hi + 1):
                    g.ask(f"editor-new {cols} {rows}")
                    g.ask("frames 1")
                    s = g.ask("state")
                    what = f"390x844{' notched' if notch else ''}, a {cols}x{rows} wall"
                    check(s["editor"]["size"] == [cols, rows], f"{what}: the editor does not offer it")
                    check_screen(s, ["Canvas/Edit", "Canvas"], what)
                    check_grid(g, s, cols, rows, what)
        finally:
            g.close()


def test_shapes(exe):
    for w, h in SHAPES:
        for notch in (False, True):
            g = Game(exe, "--screen", f"{w}x{h}")
            try:
                if notch:  # a phone's notch and home bar, on the long sides
                    g.ask("safe-area 0 34 0 47" if h > w else "safe-area 47 21 47 0")
                g.ask("editor")
                g.ask("frames 3")
                for cols, rows in WALLS:
                    g.ask(f"editor-new {cols} {rows}")
                    g.ask("editor-paste no wall here")  # a long message on show
                    g.ask("frames 1")
                    s = g.ask("state")
                    what = f"{w}x{h}{' notched' if notch else ''}, a {cols}x{rows} wall"
                    found = check_screen(s, ["Canvas/Edit", "Canvas"], what)
                    e = s["editor"]
                    check(e["layout"] == ("landscape" if w > h else "portrait"), f"{what}: layout {e['layout']}")
                    grid = e["gridRect"]
                    # The tools sit beside the grid in landscape, below it in portrait.
                    play = found["Canvas/Edit/Play"]
                    if w > h:
                        check(play[0] >= grid[0] + grid[2], f"{what}: PLAY {play} is not beside the grid {grid}")
                    else:
                        check(play[1] + play[3] <= grid[1], f"{what}: PLAY {play} is not below the grid {grid}")
                    check_grid(g, s, cols, rows, what)

                # Playing a wall, and a question over the building screen.
                g.ask("editor-new 5 5")
                g.ask("editor-start 1 0")
                for kind, x, z in PAINTABLE:
                    g.ask(f"editor-place {kind} {x} {z}")
                check("error" not in g.ask("editor-play"), f"{w}x{h}: the wall does not play")
                g.ask("frames 2")
                check_screen(g.ask("state"), ["Canvas/PlayPanel", "Canvas"], f"{w}x{h} playing", 2)
                g.ask("editor-back")
                g.ask("click Canvas/Edit/Menu")  # a changed wall: the game asks first
                g.ask("frames 1")
                s = g.ask("state")
                check(s["editor"]["asking"] == "leave", f"{w}x{h}: MENU on a changed wall asked nothing")
                check_screen(s, ["Canvas/Confirm"], f"{w}x{h} asking")
                # The rename layer: the words, the field, the answers and every key of its pad.
                g.ask("click Canvas/Confirm/Cancel")
                g.ask("editor-save porch")
                g.ask("frames 1")
                g.ask("click Canvas/Edit/Rename")
                g.ask("type a name much longer than the field is wide")
                g.ask("frames 1")
                s = g.ask("state")
                check(s["editor"]["renaming"], f"{w}x{h}: RENAME opened nothing")
                found = check_screen(s, ["Canvas/Rename"], f"{w}x{h} renaming", 45)
                keys = [p for p in found if "/Key_" in p]
                check(len(keys) == 37, f"{w}x{h}: the pad has {len(keys)} letter keys")
                small = [(p, r) for p, r in found.items() if (p in keys or p.endswith(("Shift", "Space", "Del")))
                         and min(r[2], r[3]) < 30]
                check(not small, f"{w}x{h}: keys too small to tap: {small[:3]}")
            finally:
                g.close()


def test(exe):
    test_every_size_on_a_small_phone(exe)
    test_shapes(exe)


if __name__ == "__main__":
    main(test)
