"""Paint that needs no colour, measured on the window's picture: with high contrast on, a painted
tile's luminance contrast against a bare one is at least 3:1 for every paint of the level
sequence (levels 1 to 6 use all six), and the fixtures over blocked tiles differ from both by at
least 3:1 too; all of it also as a protanope, a deuteranope and a tritanope see it (contrast.py).
With the option off (the default) the tiles keep the paint's own colour."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from contrast import contrast, median_colour, simulate  # noqa: E402
from window import Window, check, main, under_xvfb  # noqa: E402

VIEWS = (None, "protanopia", "deuteranopia", "tritanopia")
LEVEL_1_RED = (255, 102, 96)


def tile_colours(win, name):
    """The median colour of each kind of cell (bare, painted, blocked) of the wall being played,
    each cell sampled over the middle half of its face, away from the seams and the bevel; the
    painter's cell is left out."""
    cells = win.ask("cells")["cells"]
    _, h, rows = win.screenshot(name)
    kinds = {}
    for c in cells:
        if c["painter"]:
            continue
        cx, cy = c["screen"]
        hx, hy = c["half"]
        pixels = [rows[y][x] for y in range(int(h - cy - hy / 2), int(h - cy + hy / 2))
                  for x in range(int(cx - hx / 2), int(cx + hx / 2))]
        kinds.setdefault(c["kind"], []).append(median_colour(pixels))
    return {k: median_colour(v) for k, v in kinds.items()}


def play_half_of_level(win, level):
    win.ask(f"pref set level int {level}")
    win.ask("load GameplayScene")
    win.ask("frames 240")
    answer = win.ask("click Canvas/Menu/Play")
    check("error" not in answer, f"level {level} plays: {answer}")
    win.ask("frames 120")
    moves = win.ask("solve")["moves"]
    for m in moves[:max(1, len(moves) // 2)]:  # some tiles painted, some still bare
        win.ask(f"key {m}")
        win.ask("frames 60")


def test(exe):
    with Window(exe, "--msaa", "0", "--step", "--seed", "3") as win:
        win.ask("edge-smoothing off")  # the picture as drawn
        check(not win.state()["accessibility"]["highContrast"], "high contrast is off by default")
        play_half_of_level(win, 1)
        plain = tile_colours(win, "plain-1.png")
        check(all(abs(a - b) <= 16 for a, b in zip(plain["painted"], LEVEL_1_RED)),
              f"by default a painted tile shows the paint itself: {plain['painted']}")

        answer = win.ask("high-contrast on")
        check(answer.get("highContrast") is True, f"high contrast on: {answer}")
        report = []
        for level in range(1, 7):
            play_half_of_level(win, level)
            seen = tile_colours(win, f"contrast-{level}.png")
            check({"bare", "painted", "blocked"} <= set(seen), f"level {level} shows all three kinds: {seen}")
            for view in VIEWS:
                s = {k: simulate(v, view) for k, v in seen.items()}
                painted_bare = contrast(s["painted"], s["bare"])
                blocked_bare = contrast(s["blocked"], s["bare"])
                blocked_painted = contrast(s["blocked"], s["painted"])
                report.append(f"level {level} {view or 'normal'}: painted/bare {painted_bare:.2f}, "
                              f"blocked/bare {blocked_bare:.2f}, blocked/painted {blocked_painted:.2f}")
                check(painted_bare >= 3.0, f"painted against bare, {report[-1]} ({seen})")
                check(blocked_bare >= 3.0 and blocked_painted >= 3.0, f"blocked apart from both, {report[-1]}")
        print("\n".join(report))
        win.quit_cleanly()


if __name__ == "__main__":
    under_xvfb(os.path.abspath(__file__))
    main(test)
