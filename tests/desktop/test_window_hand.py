"""The tutorial's hand points at the painter's move on the drawn picture: in a real window on a
wide screen, where the house sits off the middle and the lens is shifted to put it there, the
hand's drawn press mark is where the game says the hand is, and the game's screen point of the
move's starting cell is where the renderer drew the painter."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window import Window, check, control, main, near, under_xvfb  # noqa: E402

W, H = 1280, 800
SPONGE = (245, 226, 142)  # the sponge painter's foam, lit
PRESS = (250, 140, 97)  # the hand's press mark


def centroid(rows, colour, tolerance):
    xs = ys = n = 0
    for y, row in enumerate(rows):
        for x, px in enumerate(row):
            if near(px, colour, tolerance):
                xs, ys, n = xs + x, ys + y, n + 1
    return (xs / n, H - 1 - ys / n, n) if n else (None, None, 0)  # bottom-left origin, as the game


def step_until(win, predicate, what, frames=900):
    for _ in range(frames):
        s = win.state()
        if predicate(s):
            return s
        win.ask("frames 1")
    raise AssertionError(f"the game never got to {what}")


def test(exe):
    win = Window(exe, "--window", f"{W}x{H}", "--seed", "4", "--dt", "0.0166667", "--step")
    try:
        step_until(win, lambda s: (c := control(s, "Canvas/Menu/Play")) is not None and c["reachable"]
                   and not s["faders"], "the menu")
        win.ask("click Canvas/Menu/Play")
        s = step_until(win, lambda s: (h := s["game"]["tutorialHand"]) is not None and h["move"] is not None
                       and h.get("screen") is not None, "the hand showing a move")
        hand = s["game"]["tutorialHand"]
        lens = s["game"]["camera"]["lensShift"]
        check(abs(lens[0]) > 0.1, f"on a wide screen the lens is shifted to put the house beside the text: {lens}")
        # Wait for the end of the hand's stroke, when it rests on the landing cell and leaves the
        # painter in plain sight.
        s = step_until(win, lambda s: (h := s["game"]["tutorialHand"])["screen"] is not None and
                       abs(h["screen"][0] - h["toScreen"][0]) + abs(h["screen"][1] - h["toScreen"][1]) < 1,
                       "the hand at the landing cell", 200)
        hand = s["game"]["tutorialHand"]
        _, _, rows = win.screenshot("hand.png")
        px, py, painter = centroid(rows, SPONGE, 20)
        check(painter > 100, f"the painter is drawn ({painter} foam pixels)")
        fx, fy = hand["fromScreen"]
        cell = abs(hand["toScreen"][0] - fx) + abs(hand["toScreen"][1] - fy)
        check(cell > 40, f"the move is long enough to tell its ends apart: {hand}")
        check(abs(px - fx) < 15 and abs(py - fy) < 15,
              f"the painter is drawn at ({px:.0f}, {py:.0f}); the hand's move starts at ({fx:.0f}, {fy:.0f})")
        mx, my, mark = centroid(rows, PRESS, 12)
        check(mark > 50, f"the hand is drawn ({mark} press-mark pixels)")
        sx, sy = hand["screen"]
        check(abs(mx - sx) < 15 and abs(my - sy) < 15,
              f"the hand's press mark is drawn at ({mx:.0f}, {my:.0f}); the game has it at ({sx:.0f}, {sy:.0f})")
    finally:
        code, err = win.close()
    check(code == 0, f"the game quit with {code}: {err[-2000:]}")


if __name__ == "__main__":
    under_xvfb(__file__)
    main(test)
