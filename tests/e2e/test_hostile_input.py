"""Hostile automation input: lines past the limit, numbers out of a float's range, steps too
small to move the clock, editor cells at the int limits. Each is refused with an error and the run goes on."""
import os
import resource
import shutil
import subprocess
import tempfile

from driver import Game, check, deadline, main

LIMIT = 65536  # bytes of one command line, without its newline


def long_lines(exe):
    g = Game(exe, "--scene", "Sandbox")
    value = "v" * (LIMIT - len("pref set k string "))
    check(g.ask("pref set k string " + value) == {"ok": True}, "a line of exactly the limit is a command")
    check(g.ask("pref get k")["value"] == value, "and its value is whole")
    a = g.ask("pref set k string " + value + "w")
    check("too long" in a.get("error", ""), f"one byte more is refused: {str(a)[:80]}")
    check(g.ask("pref get k")["value"] == value, "and changes nothing")
    check(g.close() == 0, "the run ends cleanly")


def huge_line_is_not_held(exe):
    # 512 MiB without a newline, then a command: one error, then the answer, and the line was
    # never held (the game's resident memory stays far below the line's size).
    d = tempfile.mkdtemp(prefix="hc-e2e-")
    p = subprocess.Popen([exe, "--headless", "--data-dir", d, "--scene", "Sandbox"], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    block = b"x" * (1 << 20)
    for _ in range(512):
        p.stdin.write(block)
    p.stdin.write(b"\nframes 2\n")
    p.stdin.close()
    answers = p.stdout.read().decode().splitlines()
    check(p.wait(timeout=deadline(120)) == 0, "the game ends with its input")
    shutil.rmtree(d, ignore_errors=True)
    check(len(answers) == 2 and "too long" in answers[0] and '"frame"' in answers[1],
          f"one error for the long line, then the next command: {[a[:80] for a in answers]}")
    peak_mib = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
    check(peak_mib < 256, f"the game's peak resident memory was {peak_mib:.0f} MiB for a 512 MiB line")


def numbers(exe):
    g = Game(exe, "--scene", "Sandbox")
    refused = ["seconds 1e-320", "seconds -4.9e-324", "seconds nan", "seconds inf", "mouse down 1e39 5",
               "mouse move 5 -1e39", "touch began 1e-40 5", "swipe 0 0 1e39 5", "swipe 0 0 5 1e-45",
               "pref set f float 1e39", "pref set f float 1e-42", "pref set f float -inf"]
    for line in refused:
        a = g.ask(line)
        check("error" in a, f"{line} is refused: {a}")
    for line in ("seconds 0", "seconds 0.5", "mouse move 0 0", "mouse move 1e-30 5", "pref set f float 0.25"):
        a = g.ask(line)
        check("error" not in a, f"{line} is taken: {a}")
    s = g.ask("state")
    check(s["prefs"]["f"] == 0.25, f"only the taken float was stored: {s['prefs'].get('f')}")
    check(g.close() == 0, "the run ends cleanly")


def steps(exe):
    for dt in ("1e-39", "1e-45", "1e-50"):
        p = subprocess.run([exe, "--headless", "--dt", dt], capture_output=True, timeout=deadline(30),
                           stdin=subprocess.DEVNULL)
        check(p.returncode == 2 and b"--dt" in p.stderr and b"usage:" in p.stderr,
              f"--dt {dt} is refused with the usage: exit {p.returncode}")
    g = Game(exe, "--scene", "Sandbox", "--dt", "1.2e-38")
    t0 = g.ask("state")["time"]
    g.ask("frames 10")
    check(g.ask("state")["time"] > t0, "the smallest normal step still moves the clock")
    g.close()


def editor_coordinates(exe):
    # Cells at the int limits are errors that change nothing, and the game goes on.
    g = Game(exe)
    g.ask("editor")
    g.ask("frames 2")
    check("error" not in g.ask("editor-new 5 5"), "a new 5x5 wall")
    before = g.ask("state")["editor"]
    for line in ("editor-place Window_1x1 2147483647 0", "editor-place Window_2x2 0 -2147483648",
                 "editor-start 2147483647 2147483647", "editor-remove -2147483648 0",
                 "editor-size 2147483647 5", "editor-new 5 -2147483648"):
        a = g.ask(line)
        check("error" in a, f"{line} is refused: {a}")
    check("error" not in g.ask("editor-place Window_1x1 2 1"), "a fixture on the wall is placed")
    for line in ("editor-move 2 1 2147483647 1", "editor-move 2147483647 1 2 1", "editor-move 2 1 -2147483648 0"):
        a = g.ask(line)
        check("off the 5x5 wall" in a.get("error", ""), f"{line} is refused: {a}")
    after = g.ask("state")["editor"]
    check(after["fixtures"] == [{"kind": "Window_1x1", "at": [2, 1]}] and after["size"] == before["size"],
          f"only the fixture on the wall was placed: {after['fixtures']}")
    check(g.close() == 0, "the run ends cleanly")


def prefs_past_the_limit(exe):
    # Long strings until the file would pass its 1 MB: refused with an error, and what was
    # written reads back at the next launch.
    data = tempfile.mkdtemp(prefix="hc-e2e-")
    try:
        g = Game(exe, "--scene", "Sandbox", data_dir=data)
        check(g.ask("pref set level int 7") == {"ok": True}, "the level is set")
        answers = [g.ask(f"pref set note{i} string " + "n" * 60000) for i in range(18)]
        refused = [a for a in answers if "error" in a]
        check(len(refused) == 1 and "past the 1 MB" in refused[0]["error"],
              f"the change past the limit is refused: {[str(a)[:90] for a in refused]}")
        check(g.close() == 0, "the run ends cleanly")
        check(os.path.getsize(os.path.join(data, "prefs.json")) <= 1 << 20, "the file is within its limit")
        g = Game(exe, "--scene", "Sandbox", data_dir=data)
        check(g.ask("pref get level")["value"] == 7, "the level reads back at the next launch")
        check(g.close() == 0, "the run ends cleanly")
    finally:
        shutil.rmtree(data, ignore_errors=True)


def test(exe):
    editor_coordinates(exe)
    prefs_past_the_limit(exe)
    long_lines(exe)
    huge_line_is_not_held(exe)
    numbers(exe)
    steps(exe)


if __name__ == "__main__":
    main(test)
