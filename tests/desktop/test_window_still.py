"""A wall waiting for a swipe is drawn once, not every frame: the window keeps running frames
(the clock goes on) but presents next to none of them; a swipe draws again at once, every frame
while the painter moves, and the picture then shows the painted tiles."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window import Window, check, control, main, playable_index, ready, under_xvfb  # noqa: E402

W, H = 540, 960
DRAGS = {"right": (120, 0), "left": (-120, 0), "up": (0, -120), "down": (0, 120)}  # window y grows down


def counts(win):
    w = win.state()["window"]
    return w["framesRun"], w["framesPresented"]


def wait_still(win, seconds=20):
    """Until a whole second goes by without a frame presented."""
    end = time.monotonic() + seconds
    run, shown = counts(win)
    while time.monotonic() < end:
        time.sleep(1.0)
        run2, shown2 = counts(win)
        if shown2 == shown and run2 > run:
            return
        run, shown = run2, shown2
    raise AssertionError("the wall never came to rest: frames kept being presented")


def test(exe):
    win = Window(exe, "--seed", "5", "--msaa", "0")
    try:
        # Level 2: on level 1 the tutorial's hand moves over the wall all level long; on the others
        # it moves until the first swipe, which the test makes before it waits for rest.
        win.ask("pref set level int 2")
        win.ask("load GameplayScene")
        s = win.wait_for(ready("Canvas/Menu/Play"), "the menu", 30)
        x, y, w, h = control(s, "Canvas/Menu/Play")["rect"]
        win.click(round(x + w / 2), round(H - (y + h / 2)))
        s = win.wait_for(lambda s: s["game"]["levelStarted"] and playable_index(s) is not None, "the first wall", 15)
        i = playable_index(s)
        first = win.ask("solve")["moves"][0]
        start = s["walls"][i]["painter"]
        dx, dy = DRAGS[first]
        win.drag(W // 2, H // 2, W // 2 + dx, H // 2 + dy)
        s = win.wait_for(lambda s: not s["walls"][i]["moving"] and s["walls"][i]["painter"] != start, "the first move", 10)
        wait_still(win)

        # Still: frames go on, pictures do not.
        run0, shown0 = counts(win)
        time.sleep(2.0)
        run1, shown1 = counts(win)
        check(run1 - run0 > 30, f"the clock keeps running frames on a still wall: {run1 - run0} in 2 s")
        check(shown1 - shown0 <= 2, f"a still wall is not drawn again: {shown1 - shown0} pictures in 2 s")
        before = win.screenshot("still.png")[2]

        # A swipe: drawn again while the painter moves, and the picture follows it.
        move = win.ask("solve")["moves"][0]
        start = s["walls"][i]["painter"]
        dx, dy = DRAGS[move]
        win.drag(W // 2, H // 2, W // 2 + dx, H // 2 + dy)
        win.wait_for(lambda s: not s["walls"][i]["moving"] and s["walls"][i]["painter"] != start, "the move", 10)
        run2, shown2 = counts(win)
        check(shown2 - shown1 >= 5, f"the move is drawn frame by frame: {shown2 - shown1} pictures")
        wait_still(win)
        after = win.screenshot("moved.png")[2]
        changed = sum(1 for a, b in zip(before, after) for p, q in zip(a, b) if p != q)
        check(changed > 2000, f"the picture shows the move: {changed} pixels differ")
        stats = win.ask("stats")
        check(stats["framesDrawn"] < stats["framesRun"], f"stats count pictures beside frames: {stats}")
        code, err = win.close()
        check(code == 0, f"the game ends cleanly: {code}\n{err[-2000:]}")
    finally:
        if win.proc.poll() is None:
            win.close()


if __name__ == "__main__":
    under_xvfb(os.path.abspath(__file__))
    main(test)
