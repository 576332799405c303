"""The wall editor in a real window under Xvfb, by the real pointer and keys, in a portrait and a
landscape window: from the menu into the editor, a 7 x 9 wall sized with its buttons and built
tap by tap, played to the last tile, copied with COPY; then a second copy of the game with a fresh
data folder opens its editor, takes the wall with Ctrl+V from the desktop's clipboard, plays it
again, saves it and renames it with the real keyboard's typing and a key of the letter pad."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window import Window, check, main, under_xvfb  # noqa: E402

KEYS = {"right": "Right", "left": "Left", "up": "Up", "down": "Down"}
# Walls/9x7/1 of the catalogue: 7 columns, 9 rows.
SIZE = (7, 9)
START = (4, 0)
FIXTURES = [("Pipe_1x2", 6, 0), ("Pipe_1x2", 6, 2), ("Window_1x2", 3, 7), ("Door_1x2", 2, 0)]


class EditorWindow(Window):
    """One of two games on the display: found by its own process, not by the shared title."""

    def __init__(self, exe, size, *args):
        super().__init__(exe, "--window", f"{size[0]}x{size[1]}", "--msaa", "0", *args)
        self.size = size

    def window_id(self):
        if self.wid is None:
            r = subprocess.run(["xdotool", "search", "--sync", "--pid", str(self.proc.pid), "--name", "^housecoat$"],
                               capture_output=True, text=True, timeout=20)
            ids = r.stdout.split()
            if not ids:
                raise AssertionError("no window of this game")
            self.wid = ids[-1]
        return self.wid

    def to_window(self, x, y):
        """Framebuffer pixels from the bottom left to window coordinates from the top left."""
        return round(x), round(self.size[1] - y)

    def press(self, path):
        s = self.wait_for(lambda s: (c := control(s, path)) is not None and c["reachable"], f"{path} to show", 15)
        x, y, w, h = control(s, path)["rect"]
        self.click(*self.to_window(x + w / 2, y + h / 2))

    def tap_cell(self, x, z):
        e = self.state()["editor"]
        gx, gy, gw, gh = e["gridRect"]
        cols, rows = e["size"]
        self.click(*self.to_window(gx + (x + 0.5) * gw / cols, gy + (z + 0.5) * gh / rows))

    def editor(self):
        return self.state()["editor"]


def control(s, path):
    return next((c for c in s["controls"] if c["path"] == path), None)


def open_editor(win):
    win.press("Canvas/Menu/TopBar/EditorButton")
    win.wait_for(lambda s: s["scene"] == "WallEditor" and s["editor"] and s["editor"]["gridRect"], "the editor", 20)


def size_wall(win, cols, rows):
    for _ in range(30):
        e = win.editor()
        if e["size"] == [cols, rows]:
            return
        c, r = e["size"]
        path = ("Canvas/Edit/RowsMore" if r < rows else "Canvas/Edit/RowsLess") if r != rows else \
            ("Canvas/Edit/ColumnsMore" if c < cols else "Canvas/Edit/ColumnsLess")
        win.press(path)
        win.wait_for(lambda s: s["editor"]["size"] != [c, r], f"{path} to change the size", 10)
    raise AssertionError(f"the size buttons never reach {cols}x{rows}: {win.editor()['size']}")


def choose_tool(win, name):
    for _ in range(20):
        tool = win.editor()["tool"]
        if tool == name:
            return
        win.press("Canvas/Edit/NextTool")
        win.wait_for(lambda s: s["editor"]["tool"] != tool, "the tool to change", 10)
    raise AssertionError(f"the tools never reach {name}")


def build(win):
    size_wall(win, *SIZE)
    choose_tool(win, "start")
    win.tap_cell(*START)
    win.wait_for(lambda s: s["editor"]["start"] == list(START), "the start to move", 10)
    for kind, x, z in FIXTURES:
        choose_tool(win, kind)
        n = len(win.editor()["fixtures"])
        win.tap_cell(x, z)
        win.wait_for(lambda s: len(s["editor"]["fixtures"]) == n + 1, f"the {kind} at {x},{z}", 10)
    e = win.editor()
    check({(f["kind"], *f["at"]) for f in e["fixtures"]} == set(FIXTURES), f"built: {e['fixtures']}")
    check(e["verdict"]["shareable"], f"the wall can be painted: {e['verdict']['text']}")
    return e


def play(win):
    """PLAY with the pointer, then the fewest swipes with the arrow keys, to the last tile."""
    # The fewest swipes are counted over the frames after a change.
    moves = win.wait_for(lambda s: not s["editor"]["verdict"]["searching"], "the fewest swipes", 10)["editor"][
        "verdict"]["solution"]
    check(moves, "the verdict holds a shortest way")
    win.press("Canvas/Edit/Play")
    win.wait_for(lambda s: s["editor"]["playing"], "the wall to play", 10)
    w, h = win.size
    for n, m in enumerate(moves):
        before = win.state()["walls"][0]["painter"] if win.state()["walls"] else None
        win.point(w // 2, h // 2)
        win.key(KEYS[m])
        win.wait_for(lambda s: s["walls"] and not s["walls"][0]["moving"] and s["walls"][0]["painter"] != before,
                     f"move {n + 1} ({m})", 10)
    e = win.wait_for(lambda s: s["editor"]["playFinished"], "the wall to be painted", 10)["editor"]
    check(e["playSwipes"] == len(moves), f"painted in the fewest swipes: {e['playSwipes']} of {len(moves)}")
    win.key("Escape")
    win.wait_for(lambda s: not s["editor"]["playing"], "Escape back to building", 10)


def rename(win):
    """SAVE, then RENAME: Backspace and typed letters from the keyboard, a digit from the pad by
    the pointer, Enter to take the name."""
    win.press("Canvas/Edit/Save")
    win.wait_for(lambda s: s["editor"]["name"] == "wall 1", "SAVE", 10)
    win.press("Canvas/Edit/Rename")
    win.wait_for(lambda s: s["editor"]["renaming"], "the rename layer", 10)
    w, h = win.size
    win.point(w // 2, h // 2)
    for _ in range(len("wall 1")):
        win.key("BackSpace")
    win.wait_for(lambda s: s["editor"]["renaming"]["text"] == "", "Backspace to empty the name", 10)
    win.xdo("type", "--delay", "60", "porch")
    win.wait_for(lambda s: s["editor"]["renaming"]["text"] == "porch", "the typed letters", 10)
    win.press("Canvas/Rename/Key_2")
    win.wait_for(lambda s: s["editor"]["renaming"]["text"] == "porch2", "the pad's key", 10)
    win.point(w // 2, h // 2)
    win.key("Return")
    e = win.wait_for(lambda s: not s["editor"]["renaming"], "Enter to take the name", 10)["editor"]
    check(e["name"] == "porch2", f"renamed: {e['name']} ({e['message']})")
    walls = [x["name"] for x in win.ask("editor-saved")["walls"]]
    check(walls == ["porch2"], f"the saved walls: {walls}")


def round_trip(exe, size):
    first = EditorWindow(exe, size)
    second = None
    try:
        first.wait_for(lambda s: (c := control(s, "Canvas/Menu/TopBar/EditorButton")) and c["reachable"]
                       and not s["faders"], "the menu", 40)
        open_editor(first)
        built = build(first)
        play(first)
        first.press("Canvas/Edit/Share")  # COPY
        first.wait_for(lambda s: s["editor"]["message"].startswith("Copied"), "COPY to say so", 10)

        # The first game keeps the clipboard while the second, on a fresh data folder, pastes.
        first.xdo("windowunmap", first.window_id())
        second = EditorWindow(exe, size)
        second.wait_for(lambda s: (c := control(s, "Canvas/Menu/TopBar/EditorButton")) and c["reachable"]
                        and not s["faders"], "the second game's menu", 40)
        check(second.data_dir != first.data_dir, "a fresh data folder")
        open_editor(second)
        check(second.editor()["fixtures"] == [], "the fresh editor starts empty")
        w, h = size
        second.point(w // 2, h // 2)
        second.key("ctrl+v")
        e = second.wait_for(lambda s: s["editor"]["code"] == built["code"], "Ctrl+V to open the copied wall", 10)
        check(e["editor"]["size"] == list(SIZE) and not e["editor"]["dirty"], f"pasted: {e['editor']['message']}")
        play(second)
        rename(second)
    finally:
        if second:
            second.close()
        first.close()


def test(exe):
    for size in [(540, 960), (1280, 720)]:
        round_trip(exe, size)


if __name__ == "__main__":
    under_xvfb(os.path.abspath(__file__))
    main(test)
