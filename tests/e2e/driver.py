"""A small client for the headless game: one command in, one JSON answer out."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from game_state import control, deadline, playable, playable_index, reachable, ready, slowness  # noqa: E402,F401


class Game:
    def __init__(self, exe, *args, data_dir=None):
        self.own_dir = data_dir is None
        self.data_dir = data_dir or tempfile.mkdtemp(prefix="hc-e2e-")
        env = dict(os.environ)
        env.setdefault("ALSOFT_DRIVERS", "null")
        self.proc = subprocess.Popen(
            [exe, "--headless", "--data-dir", self.data_dir, *args],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)

    def send_raw(self, data: bytes):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def ask(self, line):
        self.send_raw((line + "\n").encode() if isinstance(line, str) else line + b"\n")
        answer = self.proc.stdout.readline()
        if not answer:
            raise AssertionError(f"the game closed after {line!r}: {self.proc.stderr.read().decode(errors='replace')}")
        return json.loads(answer)

    def close(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.write(b"quit\n")
                self.proc.stdin.close()
            except BrokenPipeError:
                pass
            self.proc.wait(timeout=deadline(30))
        self.proc.stdout.close()
        self.proc.stderr.close()
        if self.own_dir:
            shutil.rmtree(self.data_dir, ignore_errors=True)
        return self.proc.returncode


RATE_LATER = "Canvas/RatePopup/Panel/Later"


def close_rate_popup(g, s):
    """The rate popup is modal: like a player, press "later" before anything under it. True
    when it was up and has been closed."""
    if reachable(s, RATE_LATER) and not s.get("faders"):
        check("error" not in g.ask(f"click {RATE_LATER}"), "later closes the rate popup")
        return True
    return False


def wait_for(g, predicate, what, seconds=10.0, step=0.25):
    """Steps the game's clock until the state satisfies predicate; the state that did."""
    waited = 0.0
    while waited <= seconds:
        s = g.ask("state")
        if predicate(s):
            return s
        g.ask(f"seconds {step}")
        waited += step
    raise AssertionError(f"timed out waiting for {what}")


def check(cond, message):
    if not cond:
        raise AssertionError(message)


def main(test):
    exe = sys.argv[1]
    try:
        test(exe)
    except AssertionError as e:
        print(f"FAILED: {e}")
        sys.exit(1)
    print("passed")
