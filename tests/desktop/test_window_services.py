"""The stand-in services as a desktop player meets them, in a real window under Xvfb: a video
ad covers the window (dimmed, with its placement, seconds left and a close control) and takes
the real keys and drags while it shows, until the close control is clicked; RATE US hands the
store address to the desktop's opener, here a script that writes down its arguments."""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window import Window, check, control, count_near, deadline, main, playable, ready, under_xvfb  # noqa: E402

W, H = 540, 960
PINK = (255, 107, 135)  # the video panel
WHITE = (255, 255, 255)
KEYS = ["Right", "Left", "Up", "Down"]
DRAGS = [(120, 0), (-120, 0), (0, -120), (0, 120)]


def centre(rect):
    """A rectangle in framebuffer pixels from the bottom-left, as window coordinates."""
    x, y, w, h = rect
    return round(x + w / 2), round(H - (y + h / 2))


def box(rect):
    x, y, w, h = rect
    return round(x), round(H - (y + h)), round(x + w), round(H - y)


def write_opener(folder):
    path = os.path.join(folder, "opener")
    tmp, out = os.path.join(folder, "args.tmp"), os.path.join(folder, "args")
    with open(path, "w") as f:
        f.write(f"#!/bin/sh\n{{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; }} > '{tmp}'\n"
                f"mv '{tmp}' '{out}'\n")
    os.chmod(path, 0o755)
    return path, out


def test(exe):
    folder = tempfile.mkdtemp(prefix="hc-opener-")
    opener, args_file = write_opener(folder)
    os.environ["HC_URL_OPENER"] = opener
    # A fixed step: the video's seconds are frames, however slowly a loaded machine draws them.
    win = Window(exe, "--seed", "5", "--msaa", "0", "--dt", "0.0166667")
    try:
        s = win.wait_for(ready("Canvas/Menu/Play"), "the menu", 60)
        win.click(*centre(control(s, "Canvas/Menu/Play")["rect"]))
        s = win.wait_for(lambda s: s["game"]["levelStarted"] and playable(s), "the first wall", 15)
        _, _, before = win.screenshot("before.png")
        top = (0, 0, W, 120)
        dark_before = count_near(before, (0, 0, 0), 50, top)

        answer = win.ask("ads ready video 1")
        check(answer.get("ready") is True, f"the interstitial is ready: {answer}")
        check(win.ask("ads show video").get("showing") is True, "the interstitial shows")
        win.ask("frames 2")
        ads = win.ask("ads state")["overlay"]
        _, _, shot = win.screenshot("ad.png")
        dark = count_near(shot, (0, 0, 0), 50, top)
        check(dark > 0.9 * W * 120 and dark > dark_before + 0.3 * W * 120,
              f"the game is dimmed under the overlay: {dark_before} dark pixels before, {dark} with it")
        check(count_near(shot, PINK, 40, (0, 300, W, 600)) > 20000, "the video panel is drawn")
        close = box(ads["closeRect"])
        check(count_near(shot, WHITE, 30, close) > 0.4 * (close[2] - close[0]) * (close[3] - close[1]),
              f"the close control is drawn where it is pressed: {ads['closeRect']}")

        wall = playable(win.state())
        # Each attempt gets a fresh video, so none can end under an attempt.
        attempts = [("key", k) for k in KEYS] + [("drag", d) for d in DRAGS]
        for kind, what in attempts:
            if win.ask("ads state")["overlay"]["showing"]:
                win.ask("ads result Skipped")
            win.ask("ads ready video 1")
            check(win.ask("ads show video").get("showing") is True, "the interstitial shows again")
            win.ask("frames 2")
            win.point(W // 2, H // 2)
            if kind == "key":
                win.key(what)
            else:
                win.drag(W // 2, H // 2, W // 2 + what[0], H // 2 + what[1])
            win.run_frames(20)  # a slide would have started by now
            s = win.state()
            check(s["ads"]["overlay"]["showing"], f"the video still shows after the {kind} {what}")
            after = playable(s)
            check(after is not None and after["painter"] == wall["painter"] and after["grid"] == wall["grid"]
                  and not after["moving"], f"the {kind} {what} under the video left the wall alone: {after}")
        ads = win.ask("ads state")["overlay"]

        win.click(*centre(ads["closeRect"]))
        calls = []

        def closed(s):
            calls.extend(s["services"].get("ads", []))
            return not s["ads"]["overlay"]["showing"] and not s["ads"]["overlay"]["takesInput"]

        win.wait_for(closed, "the close control to end the video", 5)
        check(any(c["call"] == "result" and c["args"] == ["video", "Skipped"] for c in calls),
              f"closed early, as skipped: {calls}")
        for key in KEYS:
            win.point(W // 2, H // 2)
            win.key(key)
            win.run_frames(36)
            if playable(win.state()) is None or playable(win.state())["painter"] != wall["painter"]:
                break
        s = win.state()
        moved = playable(s) is None or playable(s)["painter"] != wall["painter"]
        check(moved, "after the video the keys move the painter again")

        # RATE US, on a level that offers it, hands the store address to the opener alone.
        win.ask("pref set level int 7")
        win.ask("load GameplayScene")
        s = win.wait_for(ready("Canvas/RatePopup/Panel/Rate"), "the rate popup of level 7", 30)
        win.click(*centre(control(s, "Canvas/RatePopup/Panel/Rate")["rect"]))
        # The opener is a program of its own: the wait is in wall time, stretched on a slow machine.
        end = time.monotonic() + deadline(10)
        while not os.path.exists(args_file) and time.monotonic() < end:
            time.sleep(0.05)
        check(os.path.exists(args_file), "the opener was started")
        with open(args_file) as f:
            got = f.read().splitlines()
        s = win.state()
        asked = [c["args"][0] for c in s["services"]["url"] if c["call"] == "openURL"]
        check(len(asked) == 1 and got == ["1", asked[0]] and asked[0].startswith("https://"),
              f"the opener was given the address as its one argument: {got}, asked {asked}")
        check(any("opening " + asked[0] in line["text"] for line in s["log"]), "the opening is logged")

        win.quit_cleanly(from_inside=True)
    finally:
        win.close()
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)


if __name__ == "__main__":
    under_xvfb(os.path.abspath(__file__))
    main(test)
