"""The skip control on screens with insets: slid into view it keeps inside the safe area, as far
from the safe area's right edge as it keeps from the screen's edge on a screen without insets;
out of view it is wholly beyond the screen's edge; a change of the insets while it is in view
moves it with them."""
from driver import Game, check, control, main, reachable, wait_for

SKIP = "Canvas/HUD/SkipWall"
# Screen, insets (left, bottom, right, top in pixels) as the safe-area command takes them.
CASES = [((2532, 1170), "141 60 141 0"), ((1080, 1920), "60 60 60 60"), ((844, 390), "47 21 47 0")]


def settled_skip(g, where):
    """The skip control's rectangle once it has slid in and come to rest, and the state."""
    wait_for(g, lambda s: reachable(s, SKIP), f"{where}: the skip control", 30.0, 0.5)
    g.ask("seconds 1")
    s = g.ask("state")
    return control(s, SKIP)["rect"], s


def play(g, screen, insets):
    where = f"{screen[0]}x{screen[1]} with {insets or 'no insets'}"
    if insets:
        check("error" not in g.ask(f"safe-area {insets}"), f"{where}: the safe area is taken")
    g.ask("pref set level int 12")
    g.ask("load GameplayScene")
    wait_for(g, lambda s: s.get("game") and reachable(s, "Canvas/Menu/Play") and not s["faders"],
             f"{where}: the menu", 10.0)
    check("error" not in g.ask("click Canvas/Menu/Play"), f"{where}: play starts")
    return where


def test(exe):
    for screen, insets in CASES:
        # The same screen without insets: how far the control keeps from the edge.
        g = Game(exe, "--seed", "5", "--screen", f"{screen[0]}x{screen[1]}")
        try:
            play(g, screen, None)
            (bx, _, bw, _), s = settled_skip(g, f"{screen} without insets")
            gap = screen[0] - (bx + bw)
            check(gap >= 0, f"{screen}: the control is on screen without insets: {[bx, bw]}")
        finally:
            g.close()

        g = Game(exe, "--seed", "5", "--screen", f"{screen[0]}x{screen[1]}")
        try:
            where = play(g, screen, insets)
            (x, y, w, h), s = settled_skip(g, where)
            sx, sy, sw, sh = s["ui"]["safeArea"]
            check(x >= sx - 1 and y >= sy - 1 and x + w <= sx + sw + 1 and y + h <= sy + sh + 1,
                  f"{where}: SKIP {[x, y, w, h]} lies outside the safe area {[sx, sy, sw, sh]}")
            check(abs((sx + sw) - (x + w) - gap * w / bw) <= 2,
                  f"{where}: SKIP keeps {(sx + sw) - (x + w):.0f} px from the safe area's edge, "
                  f"{gap:.0f} px (at its size) from the screen's edge without insets")

            # The insets go; the control follows to its place by the screen's edge.
            check("error" not in g.ask("safe-area 0 0 0 0"), f"{where}: the insets are cleared")
            g.ask("seconds 0.2")
            x2, _, w2, _ = control(g.ask("state"), SKIP)["rect"]
            check(abs(screen[0] - (x2 + w2) - gap * w2 / bw) <= 2,
                  f"{where}: without insets SKIP goes back by the edge: {[x2, w2]} on {screen[0]}")

            # Out of view: skipping paints the wall and sends the control beyond the screen.
            check("error" not in g.ask(f"safe-area {insets}"), f"{where}: the insets again")
            g.ask("seconds 0.2")
            check("error" not in g.ask(f"click {SKIP}"), f"{where}: skip is pressed")
            g.ask("seconds 1")
            s = g.ask("state")
            c = control(s, SKIP)
            check(c is None or not c["reachable"] or c["rect"][0] >= screen[0],
                  f"{where}: after the skip the control is out of view: {c}")
        finally:
            g.close()


if __name__ == "__main__":
    main(test)
