"""The windowed game under Xvfb: start it, talk to it on standard input (the automation
commands, answered in JSON), move the real pointer and press real keys with xdotool, and read
its screenshots."""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from game_state import control, deadline, playable, playable_index, reachable, ready, slowness  # noqa: E402,F401

SKIP = 77  # ctest's SKIP_RETURN_CODE for these tests
XVFB_SCREEN = "-screen 0 1280x1024x24"


def under_xvfb(script):
    """Runs the calling test again with a display of its own, so the game and xdotool share one
    display and no other test's. The X server picks a free display number itself and says which
    (-displayfd): tests started at the same moment cannot race for one, as with xvfb-run -a.
    Exits with SKIP when the tools are missing."""
    if os.environ.get("HC_UNDER_XVFB") == "1":
        return
    missing = [t for t in ("Xvfb", "xdotool") if not shutil.which(t)]
    if missing:
        print(f"skipped: {' and '.join(missing)} not installed (scripts/setup xvfb)")
        sys.exit(SKIP)
    read_end, write_end = os.pipe()
    log = tempfile.TemporaryFile()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", *XVFB_SCREEN.split()],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()  # written once the server takes connections
    if not number.isdigit():
        server.kill()
        server.wait()
        log.seek(0)
        print(f"FAILED: Xvfb did not start: {log.read().decode(errors='replace')[-1000:]}")
        sys.exit(1)
    env = dict(os.environ, HC_UNDER_XVFB="1", DISPLAY=f":{number}")
    env.pop("WAYLAND_DISPLAY", None)
    env.setdefault("ALSOFT_DRIVERS", "null")
    try:
        r = subprocess.run([sys.executable, script, *sys.argv[1:]], env=env)
    finally:
        server.terminate()
        try:
            server.wait(timeout=deadline(30))
        except subprocess.TimeoutExpired:
            server.kill()
    sys.exit(r.returncode)


def read_png(path):
    """Width, height and rows of (r, g, b) for the 8-bit RGB or RGBA PNGs the game writes."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path} is no PNG")
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise AssertionError(f"{path}: unexpected PNG format {depth}/{colour}")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + size
    raw = zlib.decompress(idat)
    stride = w * channels
    rows, prev = [], bytearray(stride)
    for y in range(h):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        ftype, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if ftype == 1:
                cur[i] = (cur[i] + a) & 255
            elif ftype == 2:
                cur[i] = (cur[i] + b) & 255
            elif ftype == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(cur[x * channels:x * channels + 3]) for x in range(w)])
        prev = cur
    return w, h, rows


def near(px, colour, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(px, colour))


def count_near(rows, colour, tolerance, box=None):
    """Pixels within tolerance of colour, in box (x0, y0, x1, y1; rows from the top) or all."""
    h, w = len(rows), len(rows[0])
    x0, y0, x1, y1 = box or (0, 0, w, h)
    return sum(1 for y in range(max(0, y0), min(h, y1)) for x in range(max(0, x0), min(w, x1))
               if near(rows[y][x], colour, tolerance))


def content_with_scene(name, objects):
    """A content folder for one test: this tree's content (linked, not copied) and one more
    scene, NAME: the quiet sandbox with these objects added. The caller removes it."""
    content = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))
    root = tempfile.mkdtemp(prefix="hc-content-")
    for entry in os.listdir(content):
        if entry != "Scenes":
            os.symlink(os.path.join(content, entry), os.path.join(root, entry))
    os.mkdir(os.path.join(root, "Scenes"))
    for entry in os.listdir(os.path.join(content, "Scenes")):
        os.symlink(os.path.join(content, "Scenes", entry), os.path.join(root, "Scenes", entry))
    with open(os.path.join(content, "Scenes", "Sandbox.json")) as f:
        scene = json.load(f)
    scene["objects"].extend(objects)
    with open(os.path.join(root, "Scenes", name + ".json"), "w") as f:
        json.dump(scene, f)
    return root


class Window:
    """The game in a window, commands on its standard input."""

    def __init__(self, exe, *args, data_dir=None):
        self.own_dir = data_dir is None
        self.data_dir = data_dir or tempfile.mkdtemp(prefix="hc-window-")
        self.shots = tempfile.mkdtemp(prefix="hc-shots-")
        self.proc = subprocess.Popen([exe, "--data-dir", self.data_dir, "--script", "-", *args],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.wid = None
        self.closed = None  # (exit code, standard error) once closed

    def ask(self, line):
        self.proc.stdin.write((line + "\n").encode())
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        if not answer:
            raise AssertionError(f"the game closed after {line!r}: {self.proc.stderr.read().decode(errors='replace')}")
        return json.loads(answer)

    def state(self):
        return self.ask("state")

    def wait_for(self, predicate, what, seconds=15.0):
        """Polls the state while the game runs on its own clock. Gives up once SECONDS of the
        game's time have gone by and as long in wall time, stretched by how slowly this machine
        runs, has too; or once the game's clock has not moved (stuck, or not yet started) for
        that long."""
        start = time.monotonic()
        s = self.state()
        game_start, last_time, last_move = s["time"], s["time"], start
        wall = deadline(seconds)
        while True:
            if predicate(s):
                return s
            now = time.monotonic()
            if s["time"] != last_time:
                last_time, last_move = s["time"], now
            if (s["time"] - game_start > seconds and now - start > wall) or now - last_move > wall:
                raise AssertionError(f"timed out waiting for {what}: {s['time'] - game_start:.1f} s of the game's "
                                     f"time, {now - start:.1f} s of wall time (slowness {slowness():.1f})")
            time.sleep(0.02)
            s = self.state()

    def run_frames(self, n):
        """Returns once the window has run N more frames, however long they take; fails only
        when no frame at all runs for a while (the frame count comes from stats, which leaves the
        state's log and calls to the test)."""
        count = self.ask("stats")["framesRun"]
        target, last_move, limit = count + n, time.monotonic(), deadline(20)
        while count < target:
            time.sleep(0.005)
            now, seen = time.monotonic(), self.ask("stats")["framesRun"]
            if seen != count:
                count, last_move = seen, now
            elif now - last_move > limit:
                raise AssertionError(f"no frame ran in {limit:.0f} s: the game's loop is stuck")

    def window_id(self):
        if self.wid is None:
            r = subprocess.run(["xdotool", "search", "--sync", "--name", "^housecoat$"], capture_output=True,
                               text=True, timeout=deadline(20))
            ids = r.stdout.split()
            if not ids:
                raise AssertionError("no window named housecoat")
            self.wid = ids[0]
        return self.wid

    def xdo(self, *args):
        subprocess.run(["xdotool", *map(str, args)], check=True, timeout=deadline(20))

    def point(self, x, y):
        """Moves the real pointer to window coordinates (origin top-left)."""
        self.xdo("mousemove", "--window", self.window_id(), x, y)

    # Between pointer events the window runs a frame or two, so the game sees each one in a
    # frame of its own however slowly frames come.
    def click(self, x, y):
        self.point(x, y)
        self.run_frames(2)
        self.xdo("click", 1)

    def drag(self, x0, y0, x1, y1, steps=6):
        self.point(x0, y0)
        self.run_frames(2)
        self.xdo("mousedown", 1)
        for i in range(1, steps + 1):
            self.run_frames(1)
            self.point(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps))
        self.run_frames(2)
        self.xdo("mouseup", 1)

    def key(self, name):
        # Keys go to the window under the pointer (no window manager runs under Xvfb).
        self.xdo("key", name)

    def screenshot(self, name):
        path = os.path.join(self.shots, name)
        answer = self.ask(f"screenshot {path}")
        if "error" in answer:
            raise AssertionError(f"screenshot: {answer}")
        keep = os.environ.get("HC_KEEP_SHOTS")  # to look at what a test saw
        if keep:
            os.makedirs(keep, exist_ok=True)
            shutil.copy(path, keep)
        return read_png(path)

    # `with Window(...) as win:` closes it however the test ends.
    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def quit_cleanly(self, from_inside=False):
        """Ends the game and checks that it ended well: with from_inside by the quit command,
        whose answer must say so, else by closing its input; either way it must exit with 0."""
        if from_inside:
            answer = self.ask("quit")
            check(answer.get("quit") is True, "quit from inside")
        code, err = self.close()
        check(code == 0, f"the game ends cleanly: {code}\n{err[-2000:]}")

    def close(self):
        """Ends the game if it still runs and cleans up; the exit code and standard error. Safe
        to call again (a test's finally): the later calls give the first one's answer."""
        if self.closed is not None:
            return self.closed
        code = self.proc.poll()
        if code is None:
            try:
                self.proc.stdin.write(b"quit\n")
                self.proc.stdin.close()
            except BrokenPipeError:
                pass
            code = self.proc.wait(timeout=deadline(30))
        err = self.proc.stderr.read().decode(errors="replace")
        self.proc.stdout.close()
        self.proc.stderr.close()
        shutil.rmtree(self.shots, ignore_errors=True)
        if self.own_dir:
            shutil.rmtree(self.data_dir, ignore_errors=True)
        self.closed = (code, err)
        return self.closed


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
