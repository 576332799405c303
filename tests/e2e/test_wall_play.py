"""One wall painted to the last tile through the real input path of each platform."""
from collections import deque

from driver import Game, check, main

MOVES = {"right": (1, 0), "left": (-1, 0), "up": (0, 1), "down": (0, -1)}


def parse(grid):
    """Rows top first -> blocked set, size."""
    h, w = len(grid), len(grid[0])
    blocked = {(x, h - 1 - r) for r, row in enumerate(grid) for x, c in enumerate(row) if c == "#"}
    return blocked, w, h


def slide(pos, move, blocked, w, h):
    dx, dz = MOVES[move]
    x, z = pos
    path = []
    while True:
        nx, nz = x + dx, z + dz
        if not (0 <= nx < w and 0 <= nz < h) or (nx, nz) in blocked:
            return (x, z), path
        x, z = nx, nz
        path.append((x, z))


def solve(grid, start):
    """Fewest moves that paint every free cell (breadth first; the test walls are small)."""
    blocked, w, h = parse(grid)
    free = {(x, z) for x in range(w) for z in range(h)} - blocked
    painted = frozenset({start})
    queue = deque([(start, painted, [])])
    seen = {(start, painted)}
    while queue:
        pos, done, moves = queue.popleft()
        if done == free:
            return moves
        for m in MOVES:
            end, path = slide(pos, m, blocked, w, h)
            if not path:
                continue
            state = (end, done | frozenset(path))
            if state not in seen:
                seen.add(state)
                queue.append((end, state[1], moves + [m]))
    return None


SWIPE = {"right": (0, 0.25, 0), "left": (0, -0.25, 0), "up": (0, 0, 0.25), "down": (0, 0, -0.25)}


sounds_heard = []


def play(exe, platform, use_keys):
    g = Game(exe, "--platform", platform, "--dpi", "320", "--seed", "5", "--scene", "Sandbox")
    w = g.ask("wall Walls/Test/Blocks5x5")
    check("error" not in w, f"wall answers: {w}")
    check(w["canPaint"] and w["painter"] == [0, 0], f"the wall is playable from its start: {w}")
    moves = solve(w["grid"], tuple(w["painter"]))
    check(moves, "the test wall can be painted")
    for m in moves:
        if use_keys:
            check("error" not in g.ask(f"key {m}"), "key accepted")
        else:
            _, dx, dy = SWIPE[m]
            x0, y0 = 540, 960
            g.ask(f"swipe {x0} {y0} {x0 + dx * 1080:.0f} {y0 + dy * 1080:.0f} 4")
        g.ask("seconds 0.5")
        s = g.ask("state")
        wall = s["walls"][0]
        check(not wall["moving"], f"the painter has landed after {m}")
        check(len(s["sounds"]) == 1 and s["sounds"][0].startswith("paint_"), f"one paint sound a move: {s['sounds']}")
        sounds_heard.extend(s["sounds"])
    s = g.ask("state")
    wall = s["walls"][0]
    check(all("." not in row for row in wall["grid"]), f"every free tile painted: {wall['grid']}")
    check(wall["isFullyPainted"], "the wall reports itself fully painted")
    g.close()
    return len(moves)


def test(exe):
    n = play(exe, "android", use_keys=False)
    check(n >= 2, "the wall takes a few moves")
    play(exe, "desktop", use_keys=False)
    play(exe, "desktop", use_keys=True)
    check(len(set(sounds_heard)) >= 2, f"the paint sounds vary: {sorted(set(sounds_heard))}")

    g = Game(exe, "--scene", "Sandbox")
    check("error" in g.ask("wall Walls/Nope/1"), "an unknown layout is an error")
    check("error" in g.ask("wall Tiles/Tile"), "a template that is not a wall is an error")
    check("error" in g.ask("wall ../../etc/passwd"), "paths outside the content are refused")
    g.close()


if __name__ == "__main__":
    main(test)
