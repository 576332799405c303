"""A long headless run: the game plays level after level with the solver's moves, some walls by
swipes and the rest by arrow keys. Resident memory must not grow between the early and the late
levels, and neither may the cost of a frame.

ctest runs a short version (30 levels, memory checked loosely). The full soak:
    python3 tests/e2e/test_soak.py build/release/housecoat --levels 500
and under the sanitizers:
    python3 tests/e2e/test_soak.py build/asan/housecoat --levels 100 --no-memory-check
"""
import argparse
import collections
import os
import shutil
import sys
import tempfile
import threading
import time

from driver import Game, check, close_rate_popup, control, playable

SWIPES = {"right": (300, 0), "left": (-300, 0), "up": (0, 300), "down": (0, -300)}


class Player:
    """Plays the real game through the driver, as a player would: menu, walls, next."""

    def __init__(self, g, swipe_walls=1, together=False):
        self.g = g
        self.together = together  # other copies play on the same data folder, perhaps further on
        self.swipe_walls = swipe_walls  # walls of each level painted by swipes; the rest by keys
        self.highest_saved = 0  # the highest "level" the game has reported as saved
        self.errors = []  # every error line of the game's log
        self.log = []  # every line of the game's log, as the driver gave them
        # The log goes to standard error; left unread, a long run fills the pipe and stalls.
        self.stderr_tail = collections.deque(maxlen=400)
        threading.Thread(target=self._pump, daemon=True).start()

    def _pump(self):
        try:
            for line in self.g.proc.stderr:
                self.stderr_tail.append(line.decode(errors="replace"))
        except (ValueError, OSError):
            pass

    def state(self):
        s = self.g.ask("state")
        level = s.get("prefs", {}).get("level")
        if isinstance(level, int):
            self.highest_saved = max(self.highest_saved, level)
        self.log += s.get("log", [])
        self.errors += [line["text"] for line in s.get("log", []) if line["level"] == "error"]
        return s

    def wait_for(self, predicate, what, frames=600, step=6):
        waited = 0
        while waited <= frames:
            s = self.state()
            if predicate(s):
                return s
            self.g.ask(f"frames {step}")
            waited += step
        raise AssertionError(f"timed out waiting for {what}")

    def at_menu(self, s):
        if close_rate_popup(self.g, s):
            return False
        c = control(s, "Canvas/Menu/Play")
        return (s["scene"] in ("GameplayScene", "My_House") and s.get("game") and c and c["reachable"]
                and not s["faders"])

    def wait_menu(self):
        return self.wait_for(self.at_menu, "the menu", frames=900)

    def play_wall(self, swipes):
        answer = self.g.ask("solve")
        check("moves" in answer, f"the solver finds a way: {answer}")
        for m in answer["moves"]:
            if swipes:
                dx, dy = SWIPES[m]
                check("error" not in self.g.ask(f"swipe 540 900 {540 + dx} {900 + dy} 4"), "swipe accepted")
            else:
                check("error" not in self.g.ask(f"key {m}"), "key accepted")
                self.g.ask("frames 1")
            self.wait_for(lambda s: not any(w["moving"] for w in s["walls"]), "the painter to land", 240, 3)

    def play_level(self, before_next=None):
        """From the menu to the press of next; returns the level played."""
        s = self.wait_menu()
        level = s["game"]["level"]
        check("error" not in self.g.ask("click Canvas/Menu/Play"), "play starts the level")
        walls = 0
        while True:
            s = self.wait_for(lambda s: s["game"]["levelCompleted"] or playable(s), "a wall to play", 600, 3)
            if s["game"]["levelCompleted"]:
                break
            self.play_wall(swipes=walls < self.swipe_walls)
            walls += 1
            check(walls <= 4, f"level {level} has four walls")
        check(walls == 4, f"level {level} had four walls to paint, painted {walls}")
        s = self.wait_for(lambda s: (c := control(s, "Canvas/LevelCompleted/Next")) and c["reachable"],
                          "the next button", 900)
        saved = s["prefs"]["level"]
        check(saved == level + 1 or self.together and saved > level,
              f"the next level is saved before next is pressed: {saved} after level {level}")
        if before_next:
            before_next()
        check("error" not in self.g.ask("click Canvas/LevelCompleted/Next"), "next is pressed")
        return level


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS")


def cpu_seconds(pid):
    """The process's CPU time so far (user and system), from /proc."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def frame_cost_ms(g, frames=20000, repeats=3):
    """CPU time of one frame where the game stands, the best of a few runs of `frames N`. CPU
    time, not wall time: what other programs on the machine take does not count."""
    best = None
    for _ in range(repeats):
        c0 = cpu_seconds(g.proc.pid)
        g.ask(f"frames {frames}")
        took = (cpu_seconds(g.proc.pid) - c0) * 1000.0 / frames
        best = took if best is None else min(best, took)
    return max(best, 1e-6)


def soak(exe, levels, early, memory_tolerance, cost_tolerance, check_memory=True, report=print):
    """Plays levels 1..levels. The figures are taken at the menus of levels `early` and `levels`,
    on the same house: the last level is given the early one's walls, so only the time played
    differs."""
    data = tempfile.mkdtemp(prefix="hc-soak-")
    figures = {}
    early_house = None
    try:
        g = Game(exe, "--seed", "21", "--dpi", "320", data_dir=data)
        p = Player(g, swipe_walls=1)

        def measure(level):
            s = p.wait_menu()
            check(s["game"]["level"] == level, f"at level {level}'s menu")
            g.ask("frames 120")  # the scene change settles
            figures[level] = {"rss_kib": rss_kib(g.proc.pid), "frame_ms": frame_cost_ms(g),
                              "house": s["game"]["house"]["paths"]}
            report(f"soak: level {level}: VmRSS {figures[level]['rss_kib']} KiB, "
                   f"{figures[level]['frame_ms']:.4f} ms of CPU a frame at the menu, house {figures[level]['house']}")

        def same_house():
            for k, path in enumerate(early_house, 1):
                check("error" not in g.ask(f"pref set wall_{k} string {path}"), "the house is set")

        # Resident memory moves up and down by a few hundred KiB as the heap is reused, so each
        # end is the median over ten levels' menus.
        windows = {early: range(max(1, early - 5), early + 5), levels: range(levels - 9, levels + 1)}
        rss = {}
        started = time.perf_counter()
        for expected in range(1, levels + 1):
            if any(expected in w for w in windows.values()):
                p.wait_menu()
                rss[expected] = rss_kib(g.proc.pid)
            if expected in (early, levels):
                measure(expected)
                if expected == early:
                    early_house = figures[early]["house"]
            level = p.play_level(before_next=same_house if expected == levels - 1 and levels > 11 else None)
            check(level == expected, f"played level {level}, expected {expected}")
            if expected % 50 == 0:
                report(f"soak: {expected} levels in {time.perf_counter() - started:.0f} s, "
                       f"VmRSS {rss_kib(g.proc.pid)} KiB")
        s = p.wait_menu()
        check(s["game"]["level"] == levels + 1, f"level {levels + 1} is next")
        check(not p.errors, f"no error lines in the log: {p.errors[:3]}")
        g.close()
    finally:
        shutil.rmtree(data, ignore_errors=True)

    a, b = figures[early], figures[levels]
    # Levels 1 to 11 have fixed houses, so only a later last level can be given the early house.
    if levels > 11:
        check(b["house"] == a["house"], f"the last level got the early level's house: {b['house']}")
    for end, window in windows.items():
        samples = sorted(rss[n] for n in window)
        figures[end]["rss_kib"] = samples[len(samples) // 2]
        report(f"soak: VmRSS over levels {window.start}..{window.stop - 1}: median {figures[end]['rss_kib']} KiB, "
               f"{samples[0]}..{samples[-1]}")
    growth = (b["rss_kib"] - a["rss_kib"]) / a["rss_kib"]
    ratio = b["frame_ms"] / a["frame_ms"]
    report(f"soak: {levels} levels in {time.perf_counter() - started:.0f} s")
    report(f"soak: VmRSS (median) level {early} -> {levels}: {a['rss_kib']} -> {b['rss_kib']} KiB "
           f"({growth * 100:+.1f} %)")
    report(f"soak: CPU per frame, level {early} -> {levels}: {a['frame_ms']:.4f} -> {b['frame_ms']:.4f} ms (x{ratio:.2f})")
    if check_memory:
        check(growth <= memory_tolerance,
              f"resident memory grew {growth * 100:.1f} % from level {early} to {levels} "
              f"(at most {memory_tolerance * 100:.0f} %)")
    check(ratio <= cost_tolerance, f"a frame costs x{ratio:.2f} at level {levels} against level {early}")
    return figures


def run(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("exe")
    ap.add_argument("--levels", type=int, default=30)
    ap.add_argument("--no-memory-check", action="store_true", help="for sanitizer builds, whose memory only grows")
    args = ap.parse_args(argv)
    full = args.levels >= 100
    # The short run compares level 10 with 30 and allows more: early levels still warm caches.
    early = 50 if args.levels >= 100 else max(1, args.levels // 3)
    # The short run shares the machine with the rest of ctest: its frame-cost bound only
    # catches a cost that climbs steeply.
    soak(args.exe, args.levels, early,
         memory_tolerance=0.05 if full else 0.15,
         cost_tolerance=1.5 if full else 3.0,
         check_memory=not args.no_memory_check)


if __name__ == "__main__":
    try:
        run(sys.argv[1:])
    except AssertionError as e:
        print(f"FAILED: {e}")
        sys.exit(1)
    print("passed")
