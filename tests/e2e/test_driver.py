"""The headless driver answers every line with one line of JSON and survives garbage."""
import os
import shutil
import subprocess
import tempfile

from driver import Game, check, deadline, main


def test(exe):
    g = Game(exe, "--seed", "3")
    s = g.ask("state")
    for key in ("scene", "frame", "time", "prefs", "log"):
        check(key in s, f"state lacks {key}: {s}")
    check(s["scene"] == "LoadingScene", f"the game starts in the loading scene: {s['scene']}")
    frame0 = s["frame"]
    check(g.ask("frames 30")["frame"] == frame0 + 30, "frames advances the clock")
    s = g.ask("seconds 0.5")
    check(abs(s["time"] - (frame0 + 60) / 60.0) < 1e-6, f"seconds runs whole fixed steps: {s}")

    # Garbage of every kind answers an error and the run goes on.
    garbage = [b"frobnicate", b"frames", b"frames -1", b"frames ten", b"frames 1e99", b"seconds nan",
               b"touch began", b"touch jump 1 2", b"mouse down x y", b"key home", b"swipe 1 2 3",
               b"pref set level int notanumber", b"pref set level int 99999999999", b"load ../../etc/passwd",
               b"load NoSuchScene", b"\xff\xfe\x00garbage", b"state extra", "żółw 🐢".encode(), b"x" * 70000]
    for line in garbage:
        a = g.ask(line)
        check("error" in a and isinstance(a["error"], str), f"{line[:40]!r} should answer an error, got {a}")
    check(g.ask("frames 1")["frame"] == frame0 + 61, "the run goes on after garbage")

    check(g.ask("pref set level int 5") == {"ok": True}, "pref set answers ok")
    check(g.ask("pref set name string two words")["ok"], "string prefs take the rest of the line")
    check(g.ask("pref get name")["value"] == "two words", "pref get reads it back")
    check(g.ask("state")["prefs"]["level"] == 5, "state shows the prefs")
    # Named sections: those alone beside the clock; what waits "since the last state" stays.
    part = g.ask("state ui controls")
    check(set(part) == {"scene", "frame", "time", "ui", "controls"}, f"state ui controls: {sorted(part)}")
    check(g.ask("state prefs")["prefs"]["level"] == 5, "state prefs")
    for cmd in ("touch began 10 20", "touch moved 15 20 1", "mouse down 1 1", "mouse up 2 2", "key left",
                "swipe 100 100 400 100", "swipe 100 100 100 400 3"):
        check("error" not in g.ask(cmd), f"{cmd} is accepted")
    check(g.ask("quit") == {"ok": True, "quit": True}, "quit answers")
    check(g.proc.wait(timeout=deadline(30)) == 0, "quit exits cleanly")
    data_dir = g.data_dir
    g.own_dir = False
    g.close()

    # A relaunch on the same data folder finds the saved preference.
    g2 = Game(exe, data_dir=data_dir)
    check(g2.ask("pref get level")["value"] == 5, "prefs survive a relaunch")
    g2.close()
    shutil.rmtree(data_dir, ignore_errors=True)

    # Random bytes on standard input until it closes: the game exits 0 and never crashes.
    rnd = bytes((i * 7919 + 13) % 256 for i in range(20000))
    d = tempfile.mkdtemp(prefix="hc-e2e-")
    p = subprocess.run([exe, "--headless", "--data-dir", d], input=rnd + b"\nstate\n", capture_output=True, timeout=deadline(60))
    shutil.rmtree(d, ignore_errors=True)
    check(p.returncode == 0, f"garbage on stdin must not crash: exit {p.returncode}")
    last = p.stdout.decode().strip().splitlines()[-1]
    check('"scene"' in last, "the state after garbage still answers")

    # Bad options: a clear message and a non-zero exit.
    for bad in (["--platform", "amiga"], ["--screen", "0x5"], ["--dt", "0"], ["--bogus"]):
        p = subprocess.run([exe, "--headless", *bad], capture_output=True, timeout=deadline(30), stdin=subprocess.DEVNULL)
        check(p.returncode == 2 and b"housecoat:" in p.stderr, f"{bad} should be refused: {p.returncode}")


if __name__ == "__main__":
    main(test)
