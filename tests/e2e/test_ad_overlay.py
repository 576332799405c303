"""While a video ad shows it takes all input, as a real ad does: swipes, taps, mouse drags and
keys do not reach the wall under it, and a release on its close control ends it as skipped.
Afterwards the wall answers again."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from driver import check, main  # noqa: E402
from test_ads import Run, playable, reachable, start_level  # noqa: E402

# Each attempt ends with frames enough for a slide to start; all of them fit in the 5 s video,
# and none ends on the close control (below the video panel, around y 570 on this screen).
ATTEMPTS = [
    ["swipe 540 900 840 900 4"],
    ["swipe 540 900 540 1200 4"],
    ["swipe 540 900 240 900 4"],
    ["swipe 540 900 540 700 4"],
    ["touch began 540 900", "frames 1", "touch moved 840 900", "frames 1", "touch ended 840 900"],
    ["mouse down 540 900", "frames 1", "mouse held 540 700", "frames 1", "mouse up 540 700"],
    ["key right"], ["key left"], ["key up"], ["key down"],
]


def board(s):
    w = playable(s) or next(w for w in s["walls"] if w["canPaint"])
    return w["grid"], w["painter"], w["moving"]


def test(exe):
    r = Run(exe)
    try:
        start_level(r)
        r.ask("ads ready rewardedVideo 1")
        r.wait_for(lambda s: reachable(s, "Canvas/HUD/SkipWall"), "the skip-wall button", 25.0, 0.5)
        r.ask("click Canvas/HUD/SkipWall")
        s = r.state()
        ads = r.ask("ads state")["overlay"]
        check(ads["showing"] and ads["placement"] == "rewardedVideo", f"the video shows: {ads}")
        before = board(s)
        for lines in ATTEMPTS:
            for line in lines:
                r.ask(line)
            r.ask("frames 8")
            s = r.state()
            check(board(s) == before, f"{lines} reached the wall under the video: {board(s)} != {before}")
        ads = r.ask("ads state")["overlay"]
        check(ads["showing"] and ads["takesInput"], f"still showing, holding the input: {ads}")
        check(ads["countdown"] == f"{int(-(-ads['timeLeft'] // 1))} s", f"the countdown reads whole seconds: {ads}")

        # A press that starts on the close control and is let go off it closes nothing.
        x, y, w, h = ads["closeRect"]
        cx, cy = x + w / 2, y + h / 2
        r.ask(f"touch began {cx} {y + h + 200}")
        r.ask("frames 1")
        r.ask(f"touch ended {cx} {y + h + 200}")
        r.ask("frames 2")
        check(r.ask("ads state")["overlay"]["showing"], "a tap off the close control leaves the video on")
        r.ask(f"touch began {cx} {cy}")
        r.ask("frames 1")
        r.ask(f"touch ended {cx} {cy}")
        r.ask("frames 2")
        ads = r.ask("ads state")["overlay"]
        check(not ads["showing"] and not ads["takesInput"], f"the close control ended the video: {ads}")
        s = r.state()
        check("The ad was skipped before reaching the end." in r.log, "closed early counts as skipped")
        check(board(s) == before, "closing the video moved nothing on the wall")

        # The wall takes swipes again.
        for line in ("swipe 540 900 840 900 4", "swipe 540 900 540 1200 4", "swipe 540 900 240 900 4",
                     "swipe 540 900 540 700 4"):
            r.ask(line)
            r.ask("frames 40")
            if board(r.state())[1] != before[1]:
                break
        check(board(r.state())[1] != before[1], "after the video a swipe moves the painter")
    finally:
        r.close()


if __name__ == "__main__":
    main(test)
