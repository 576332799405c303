"""The game is killed (SIGKILL) at random moments while it plays and saves, many times over, on
one data folder. After every kill each file still reads, and after every restart the saved
level is at least the highest the game had reported as saved: progress never goes backwards.

Some rounds start without the kit's storage file, so the kit writes it anew while it launches,
and those rounds are killed early.

    python3 tests/e2e/test_crash_safety.py build/ci/housecoat [--rounds 40] [--seed N]
"""
import argparse
import json
import os
import random
import shutil
import signal
import sys
import tempfile
import threading
import time

from driver import Game, check, deadline
from test_soak import Player

KIT_STORAGE = "ulmaro.json"


def read_json_file(path, what):
    with open(path, "rb") as f:
        raw = f.read()
    try:
        doc = json.loads(raw.decode("utf-8"))
    except (UnicodeDecodeError, json.JSONDecodeError) as e:
        raise AssertionError(f"{what} does not read after a kill ({e}): {raw[:200]!r}")
    check(isinstance(doc, dict), f"{what} holds an object: {raw[:200]!r}")
    return doc


def check_files(data):
    """Every file the game keeps reads whole; nothing was set aside as corrupt."""
    names = sorted(os.listdir(data))
    check(not [n for n in names if ".corrupt" in n], f"no file was found corrupt: {names}")
    level = None
    prefs = os.path.join(data, "prefs.json")
    if os.path.exists(prefs):
        doc = read_json_file(prefs, "prefs.json")
        level = doc.get("level")
        check(level is None or isinstance(level, int), f"level is a whole number: {level!r}")
    storage = os.path.join(data, KIT_STORAGE)
    if os.path.exists(storage):
        read_json_file(storage, KIT_STORAGE)
    return level


def killer(proc, delay, done, fired):
    if not done.wait(delay) and proc.poll() is None:
        os.kill(proc.pid, signal.SIGKILL)
        fired.set()


def test(exe, rounds, seed):
    rnd = random.Random(seed)
    data = tempfile.mkdtemp(prefix="hc-crash-")
    highest = 0  # the highest level the game has ever reported as saved
    level_seconds = start_seconds = None
    advanced = storage_rounds = 0
    try:
        for n in range(rounds):
            fresh_storage = n % 5 == 4
            if fresh_storage and os.path.exists(os.path.join(data, KIT_STORAGE)):
                os.remove(os.path.join(data, KIT_STORAGE))
                storage_rounds += 1
            launched = time.perf_counter()
            g = Game(exe, "--seed", str(rnd.randrange(1 << 30)), "--dpi", "320", data_dir=data)
            p = Player(g, swipe_walls=rnd.randrange(0, 5))
            s = p.state()
            warnings = [l["text"] for l in s["log"] if "unreadable" in l["text"] or "corrupt" in l["text"]]
            check(not warnings, f"round {n}: the restart found no broken file: {warnings}")
            level = s["prefs"].get("level", 1)
            check(level >= highest, f"round {n}: level went back from {highest} to {level}")
            if level_seconds is None:
                # How long the launch and a level take on this build set the window the kills
                # fall in.
                p.wait_menu()
                start_seconds = time.perf_counter() - launched
                t0 = time.perf_counter()
                p.play_level()
                level_seconds = time.perf_counter() - t0
                print(f"crash safety: the launch takes {start_seconds:.2f} s, a level {level_seconds:.2f} s")
            # Kill during the launch (the kit's writes) or somewhere in the next levels' saves.
            if fresh_storage:
                delay = rnd.uniform(0.0, start_seconds)
            else:
                delay = rnd.uniform(0.5 * start_seconds, 2 * start_seconds + 8 * level_seconds)
            done, fired = threading.Event(), threading.Event()
            t = threading.Thread(target=killer, args=(g.proc, delay, done, fired))
            t.start()
            stopped = None
            try:
                while True:
                    p.play_level()
            except (AssertionError, BrokenPipeError, OSError, ValueError) as e:
                stopped = e  # the kill lands mid-command
            done.set()
            t.join()
            if not fired.is_set():
                raise AssertionError(f"round {n}: the game stopped playing before it was killed: {stopped}")
            g.proc.wait(timeout=deadline(30))
            check(g.proc.returncode == -signal.SIGKILL,
                  f"round {n}: the game ended by itself ({g.proc.returncode}): "
                  f"{''.join(p.stderr_tail)[-2000:]}")
            g.close()
            on_disk = check_files(data)
            reported = p.highest_saved
            check(on_disk is None and reported == 0 or (on_disk or 0) >= reported,
                  f"round {n}: the game reported level {reported} saved, the file holds {on_disk}")
            if os.environ.get("HC_CRASH_VERBOSE"):
                print(f"round {n}: killed after {delay:.2f} s, saved level {on_disk}, reported {reported}")
            if reported > highest:
                advanced += 1
            highest = max(highest, on_disk or 0, reported)
        print(f"crash safety: {rounds} kills, level reached {highest}, {advanced} rounds saved progress, "
              f"{storage_rounds} rounds rewrote the kit storage")
        check(advanced > 0, "some rounds got far enough to save a level")
    finally:
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("--rounds", type=int, default=40)
    ap.add_argument("--seed", type=int, default=int(os.environ.get("HC_CRASH_SEED", "20240611")))
    args = ap.parse_args()
    try:
        test(args.exe, args.rounds, args.seed)
    except AssertionError as e:
        print(f"FAILED: {e}")
        sys.exit(1)
    print("passed")
