"""The window's command line: screenshots at chosen frames and quitting from inside, the
desktop core context drawing what the ES context draws, a window resized to landscape, and a
clear failure where there is no display."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window import Window, check, deadline, main, read_png, under_xvfb  # noqa: E402


CONTENT = os.environ.get("HC_CONTENT_DIR") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                            "content")


def run(exe, *args, env=None, timeout=120):
    data = tempfile.mkdtemp(prefix="hc-opts-")
    return subprocess.run([exe, "--data-dir", data, "--seed", "2", *args], capture_output=True, text=True,
                          timeout=deadline(timeout), env=env)


def difference(a, b):
    """Mean absolute difference per channel of two images of one size."""
    total, n = 0, 0
    for ra, rb in zip(a, b):
        for pa, pb in zip(ra[::4], rb[::4]):
            total += sum(abs(x - y) for x, y in zip(pa, pb))
            n += 3
    return total / n


def test(exe):
    out = tempfile.mkdtemp(prefix="hc-opts-shots-")
    es, core = os.path.join(out, "es.png"), os.path.join(out, "core.png")
    early = os.path.join(out, "early.png")

    # Screenshots after chosen frames, then a quit from inside at a frame.
    r = run(exe, "--window", "360x640", "--dt", "0.0166667", "--uncapped", "--msaa", "0", "--screenshot-at",
            f"20:{early}", "--screenshot", es, "--frames", "300", "--quit-after", "300")
    check(r.returncode == 0, f"quits by itself with 0: {r.returncode}\n{r.stderr[-2000:]}")
    w, h, rows = read_png(es)
    check((w, h) == (360, 640), f"the screenshot is the window's size: {w}x{h}")
    check(os.path.exists(early), "the earlier screenshot was written too")
    top, bottom = rows[5][180], rows[h - 5][180]
    check(top != bottom, f"a picture, not a blank: {top} at the top, {bottom} at the bottom")

    # The same frames through a desktop core context: same shaders, same picture.
    r = run(exe, "--gl", "core", "--window", "360x640", "--dt", "0.0166667", "--uncapped", "--msaa", "0",
            "--screenshot", core, "--frames", "300", "--quit-after", "300")
    check(r.returncode == 0, f"the core context runs: {r.returncode}\n{r.stderr[-2000:]}")
    check("OpenGL ES" not in next((l for l in r.stderr.splitlines() if "window 360x640" in l), "OpenGL ES"),
          f"a desktop context was made: {r.stderr[-1500:]}")
    _, _, core_rows = read_png(core)
    d = difference(rows, core_rows)
    check(d < 3.0, f"the core context draws what the ES one does (mean difference {d:.2f})")

    # No display: one clear line and exit code 1.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    r = run(exe, "--quit-after", "5", env=env, timeout=30)
    check(r.returncode == 1, f"exit code 1 without a display: {r.returncode}")
    check("housecoat: cannot open a window:" in r.stderr, f"says why: {r.stderr}")
    lines = r.stderr.splitlines()
    why = next(i for i, l in enumerate(lines) if "cannot open a window" in l)
    advice = " ".join(lines[why + 1:])
    check(f"'{exe} --headless'" in advice and f"'xvfb-run {exe}'" in advice,
          f"then says what to do, in the program's own name: {r.stderr}")
    r = run(exe, "--quit-after", "5", env=dict(env, HC_PLAY_COMMAND="scripts/play"), timeout=30)
    check("'scripts/play --headless'" in r.stderr and "'xvfb-run scripts/play'" in r.stderr,
          f"started by scripts/play, it names scripts/play: {r.stderr}")

    # A content folder that lost its font: one line names it, the system's copy draws the texts.
    content = os.path.join(tempfile.mkdtemp(prefix="hc-opts-content-"), "content")
    shutil.copytree(CONTENT, content)
    os.remove(os.path.join(content, "Fonts", "DejaVuSans-Bold.ttf"))
    r = run(exe, "--content", content, "--window", "360x640", "--dt", "0.0166667", "--uncapped", "--msaa", "0",
            "--quit-after", "300")
    check(r.returncode == 0, f"plays on without its font: {r.returncode}\n{r.stderr[-2000:]}")
    named = [l for l in r.stderr.splitlines() if "'DejaVuSans-Bold'" in l]
    check(len(named) == 1, f"one line names the missing font: {named or r.stderr[-2000:]}")
    shutil.rmtree(os.path.dirname(content), ignore_errors=True)

    # Any aspect: the window made landscape is drawn and laid out at its new size.
    with Window(exe, "--seed", "2", "--msaa", "0") as win:
        win.wait_for(lambda s: s["scene"] == "GameplayScene", "the gameplay scene", 30)
        win.xdo("windowsize", win.window_id(), 800, 500)
        s = win.wait_for(lambda s: s["window"]["framebuffer"] == [800, 500], "the resize", 10)
        check(s["ui"]["screen"] == [800.0, 500.0], f"the UI lays out on the new size: {s['ui']['screen']}")
        w, h, rows = win.screenshot("landscape.png")
        check((w, h) == (800, 500), f"the screenshot follows: {w}x{h}")
        win.quit_cleanly()


if __name__ == "__main__":
    under_xvfb(os.path.abspath(__file__))
    main(test)
