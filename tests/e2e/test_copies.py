"""Two and four copies of the game on one data folder never take progress back. Copy B opens
first, copy A plays ten levels and quits, B finishes one: the saved level stays where A got to,
A's stars stay, and B plays A's level from its next scene on. Then four copies play and save walls
in the editor at once: the file's level never goes back while they run, it ends at the highest
level any of them saved, and every wall any of them saved is in the list.

    python3 tests/e2e/test_copies.py build/ci/housecoat [--first 10] [--levels 25]

(Under the sanitizers, where a level takes seconds, scripts/test runs it with fewer levels.)
"""
import argparse
import json
import os
import shutil
import sys
import tempfile
import threading

from driver import Game, check
from test_soak import Player

# Walls/5x5/1 of the catalogue, built by hand in the editor.
WALL = ["editor-new 5 5", "editor-start 1 0", "editor-place Door_1x2 0 0", "editor-place Window_1x1 2 1",
        "editor-place Window_1x1 4 1", "editor-place Window_1x1 4 4"]


def read_json(path):
    with open(path, "rb") as f:
        return json.loads(f.read().decode("utf-8"))


def saved_level(data):
    return read_json(os.path.join(data, "prefs.json")).get("level", 1)


def copy(data, seed):
    g = Game(exe_path, "--seed", str(seed), data_dir=data)
    return g, Player(g, swipe_walls=0, together=True)


def two_copies(data, first):
    b, pb = copy(data, 1)
    pb.wait_menu()  # B opened first, on level 1
    a, pa = copy(data, 2)
    for _ in range(first):
        pa.play_level()
    pa.wait_menu()
    check(a.close() == 0, "A quits cleanly")
    top = first + 1
    check(saved_level(data) == top, f"A saved level {top}: {saved_level(data)}")
    stars_a = read_json(os.path.join(data, "stars.json"))["best"]
    check(len(stars_a) == first, f"A's stars for {first} levels: {stars_a}")

    played = pb.play_level()  # B finishes the level it opened on
    check(played == 1, f"B played its first level: {played}")
    on_disk = saved_level(data)
    check(on_disk == top, f"B's finished level 1 left the saved level at {top}, not {on_disk}")
    stars = read_json(os.path.join(data, "stars.json"))["best"]
    check(all(stars.get(k, 0) >= v for k, v in stars_a.items()), f"A's stars are all kept: {stars}")
    s = pb.wait_menu()
    check(s["game"]["level"] == top, f"B's next scene plays A's level: {s['game']['level']}")
    check(b.close() == 0, "B quits cleanly")
    print(f"two copies: saved level {on_disk} after B finished level 1; B went on at level {top}")


def save_walls(g, names):
    """Saves the wall under each name, in one visit to the editor: its list is read once, when
    it opens, while other copies save theirs."""
    check(g.ask("editor")["pending"] == "WallEditor", "the editor opens")
    g.ask("frames 2")
    for line in WALL:
        check("error" not in g.ask(line), f"{line} is taken")
    for name in names:
        answer = g.ask(f"editor-save {name}")
        check(answer.get("ok") is True, f"{name} is saved: {answer}")
        g.ask("frames 5")


def four_copies(data, levels):
    names = [[] for _ in range(4)]
    reached = [0] * 4
    failures = []
    stop = threading.Event()
    seen = {"went_back": 0, "reads": 0, "highest": 0}

    def watch():
        last = 0
        while not stop.is_set():
            try:
                level = saved_level(data)
            except (OSError, ValueError):  # not written yet
                stop.wait(0.002)
                continue
            seen["reads"] += 1
            if level < last:
                seen["went_back"] += 1
            last = max(last, level)
            seen["highest"] = last
            stop.wait(0.002)

    def run(i):
        try:
            g, p = copy(data, 10 + i)
            home = p.wait_menu()["scene"]
            for n in range(levels):
                played = p.play_level()
                reached[i] = max(reached[i], played + 1)
                if n % 3 == i % 3:
                    visit = [f"copy{i}-{n}-{k}" for k in range(3)]
                    save_walls(g, visit)
                    names[i] += visit
                    g.ask(f"load {home}")
                    g.ask("frames 2")
            check(g.close() == 0, f"copy {i} quits cleanly")
        except Exception as e:  # reported below, with the copy it happened in
            failures.append(f"copy {i}: {e}")

    watcher = threading.Thread(target=watch)
    watcher.start()
    threads = [threading.Thread(target=run, args=(i,)) for i in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    stop.set()
    watcher.join()
    check(not failures, "; ".join(failures))
    highest = max(reached)
    on_disk = saved_level(data)
    walls = {w["name"] for w in read_json(os.path.join(data, "walls.json"))["walls"]}
    saved = {n for copy_names in names for n in copy_names}
    print(f"four copies: levels saved up to {highest}, file level {on_disk}, went back "
          f"{seen['went_back']} times in {seen['reads']} reads; {len(saved)} walls saved, "
          f"{len(saved - walls)} lost")
    check(seen["went_back"] == 0, f"the file's level went back {seen['went_back']} times")
    check(on_disk == highest, f"the file ends at the highest level saved, {highest}: {on_disk}")
    check(saved <= walls, f"walls lost: {sorted(saved - walls)}")


def test(exe, first, levels):
    global exe_path
    exe_path = exe
    for part in (lambda d: two_copies(d, first), lambda d: four_copies(d, levels)):
        data = tempfile.mkdtemp(prefix="hc-copies-")
        try:
            part(data)
        finally:
            shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("--first", type=int, default=10, help="levels copy A plays while B waits")
    ap.add_argument("--levels", type=int, default=25, help="levels each of the four copies plays")
    args = ap.parse_args()
    try:
        test(args.exe, args.first, args.levels)
    except AssertionError as e:
        print(f"FAILED: {e}")
        sys.exit(1)
    print("passed")
