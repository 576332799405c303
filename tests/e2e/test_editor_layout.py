"""The editor's screen at the eight shapes the game is played at, with and without a notch: no two
of its controls overlap, none leaves the safe area, the grid sits beside the tools when the
screen is wider than tall and between them when it is taller, and its cells stay large enough
to tap on a small phone. Building, playing and a question on screen are each checked, with long
texts on show."""
from driver import Game, check, main

SHAPES = [(540, 960), (390, 844), (360, 780), (820, 1180), (1280, 720), (844, 390), (1920, 1080), (2560, 1080)]
WALLS = [(4, 4), (7, 9), (10, 5), (8, 12)]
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


def test(exe):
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
                    cell = min(grid[2] / cols, grid[3] / rows)
                    # The tools sit beside the grid in landscape, below it in portrait.
                    play = found["Canvas/Edit/Play"]
                    if w > h:
                        check(play[0] >= grid[0] + grid[2], f"{what}: PLAY {play} is not beside the grid {grid}")
                    else:
                        check(play[1] + play[3] <= grid[1], f"{what}: PLAY {play} is not below the grid {grid}")
                    if (w, h) == (390, 844) and not notch and cols <= 9:
                        check(cell >= 40, f"{what}: cells of {cell:.1f} px are too small to tap")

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
            finally:
                g.close()


if __name__ == "__main__":
    main(test)
