"""A wall waiting for a swipe is drawn once, not every frame: the window keeps running frames
(the clock goes on) but presents next to none of them; a swipe draws again, and the picture then
shows the painted tiles. Everything is counted in frames, so it holds at any speed; pictures and
CPU per second are bench/report's."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window import Window, check, control, main, playable_index, ready, under_xvfb  # noqa: E402

W, H = 540, 960
DRAGS = {"right": (120, 0), "left": (-120, 0), "up": (0, -120), "down": (0, 120)}  # window y grows down


def counts(win):
    w = win.state()["window"]
    return w["framesRun"], w["framesPresented"]


def wait_still(win, frames=60, tries=30):
    """Until FRAMES frames in a row run without a picture presented."""
    for _ in range(tries):
        _, shown = counts(win)
        win.run_frames(frames)
        if counts(win)[1] == shown:
            return
    raise AssertionError(f"the wall never came to rest: pictures kept coming in {tries} runs of {frames} frames")


def test(exe):
    with Window(exe, "--seed", "5", "--msaa", "0") as win:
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

        # Still: frames go on (the wait counts them), pictures do not. The wait asks how many
        # frames have run every few milliseconds; the game's clock keeps its pace all the same:
        # frames are paced to start at least a sixtieth of a second apart, slower only when the
        # machine is.
        time0 = win.state()["time"]
        run0, shown0 = counts(win)
        win.run_frames(120)
        run1, shown1 = counts(win)
        time1 = win.state()["time"]
        check(run1 - run0 >= 120, f"the clock keeps running frames on a still wall: {run1 - run0}")
        check(time1 - time0 >= 0.8 * (run1 - run0) / 60,
              f"the game's clock keeps pace while a script asks often: {time1 - time0:.2f} s in {run1 - run0} frames")
        check(shown1 - shown0 <= 2, f"a still wall is not drawn again: {shown1 - shown0} pictures in {run1 - run0} frames")
        before = win.screenshot("still.png")[2]

        # A swipe: drawn again while the painter moves, and the picture follows it.
        move = win.ask("solve")["moves"][0]
        start = s["walls"][i]["painter"]
        dx, dy = DRAGS[move]
        win.drag(W // 2, H // 2, W // 2 + dx, H // 2 + dy)
        win.wait_for(lambda s: not s["walls"][i]["moving"] and s["walls"][i]["painter"] != start, "the move", 10)
        run2, shown2 = counts(win)
        # How many frames a move takes depends on how fast this machine draws; one it has.
        check(shown2 - shown1 >= 1, f"the move is drawn: {shown2 - shown1} pictures in {run2 - run1} frames")
        wait_still(win)
        after = win.screenshot("moved.png")[2]
        changed = sum(1 for a, b in zip(before, after) for p, q in zip(a, b) if p != q)
        check(changed > 2000, f"the picture shows the move: {changed} pixels differ")
        stats = win.ask("stats")
        check(stats["framesDrawn"] < stats["framesRun"], f"stats count pictures beside frames: {stats}")
        win.quit_cleanly()


if __name__ == "__main__":
    under_xvfb(os.path.abspath(__file__))
    main(test)
