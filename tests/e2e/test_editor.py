"""The wall editor through the driver: build a wall, play it to the last tile on the game's own
board, save it, find it again after a restart, share its code and open it in a fresh data folder.
Progress is never touched, and a bad code changes nothing."""
import base64
import shutil
import tempfile

from driver import Game, check, main

# Walls/5x5/1 of the catalogue, built by hand.
FIXTURES = [("Door_1x2", 0, 0), ("Window_1x1", 2, 1), ("Window_1x1", 4, 1), ("Window_1x1", 4, 4)]
START = (1, 0)


def open_editor(g):
    check(g.ask("editor")["pending"] == "WallEditor", "editor does not load its scene")
    g.ask("frames 2")
    check(g.ask("state")["scene"] == "WallEditor", "the editor scene did not open")


def build(g):
    g.ask("editor-size 5 5")
    g.ask(f"editor-start {START[0]} {START[1]}")
    for kind, x, z in FIXTURES:
        answer = g.ask(f"editor-place {kind} {x} {z}")
        check("error" not in answer, f"placing {kind} at {x},{z}: {answer}")
    return answer


def play_to_the_end(g, moves):
    answer = g.ask("editor-play")
    check(answer.get("playing") is True, f"play did not start: {answer}")
    for m in moves:
        g.ask(f"key {m}")
        g.ask("frames 30")
    editor = g.ask("state")["editor"]
    check(editor["playFinished"], f"the wall is not finished after {moves}: {editor}")
    check(editor["playSwipes"] == len(moves), f"swipes counted {editor['playSwipes']}, made {len(moves)}")
    walls = g.ask("state")["walls"]
    check(walls and walls[0]["isFullyPainted"], f"the board is not fully painted: {walls}")


def too_wide_code():
    """A code that checks out for an empty wall of 16 columns by 9 rows (CRC-16/CCITT over the
    bytes, then their count)."""
    body = bytes([1, (15 << 4) | 8, 0, 0])
    crc = 0xFFFF
    for byte in body + bytes([len(body)]):
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) & 0xFFFF if crc & 0x8000 else (crc << 1) & 0xFFFF
    raw = body + bytes([crc >> 8, crc & 0xFF])
    return base64.urlsafe_b64encode(raw).decode().rstrip("=")


def test(exe):
    data = tempfile.mkdtemp(prefix="hc-editor-")
    fresh = tempfile.mkdtemp(prefix="hc-editor-fresh-")
    try:
        g = Game(exe, data_dir=data)
        level_before = g.ask("pref get level")["value"]
        open_editor(g)
        built = build(g)
        verdict = built["verdict"]
        check(verdict["paintable"] and not verdict["deadEnd"], f"the wall should be fine: {verdict}")
        check(verdict["fewestSwipes"] == len(verdict["solution"]) > 0, f"verdict: {verdict}")
        code = g.ask("editor-code")["code"]
        check(code == built["code"], "the code in the state differs from editor-code")

        # A bad code gets its message and leaves the wall alone.
        bad = g.ask("editor-open " + code[:-1] + ("A" if code[-1] != "A" else "B"))
        check("error" in bad and "does not check out" in bad["error"], f"bad code answer: {bad}")
        check(g.ask("state")["editor"]["rows"] == built["rows"], "a bad code changed the wall")

        play_to_the_end(g, verdict["solution"])
        check(g.ask("editor-back")["playing"] is False, "back did not return to the editor")
        check(g.ask("state")["editor"]["rows"] == built["rows"], "playing changed the wall")
        check(g.ask("pref get level")["value"] == level_before, "playing an own wall changed the level")

        check(g.ask("editor-save first")["ok"], "save failed")
        check(g.close() == 0, "the game did not quit cleanly")

        # After a restart the saved wall is listed and loads as it was.
        g = Game(exe, data_dir=data)
        open_editor(g)
        saved = g.ask("editor-saved")["walls"]
        check(saved == [{"name": "first", "code": code}], f"saved walls after a restart: {saved}")
        check(g.ask("editor-load first")["rows"] == built["rows"], "the saved wall loads differently")
        check(g.close() == 0, "the game did not quit cleanly")

        # A friend with nothing saved opens the code and plays the same wall.
        g = Game(exe, data_dir=fresh)
        open_editor(g)
        check(g.ask("editor-saved")["walls"] == [], "a fresh data folder has saved walls")
        opened = g.ask("editor-open " + code)
        check(opened["rows"] == built["rows"], f"the code opens another wall: {opened['rows']}")
        play_to_the_end(g, opened["verdict"]["solution"])
        check(g.close() == 0, "the game did not quit cleanly")

        # A link's code is checked before the editor opens: a wall the editor does not take (16
        # columns by 9 rows, which the code can hold) is refused there and the menu stays.
        g = Game(exe, data_dir=fresh)
        g.ask("frames 5")
        scene = g.ask("state")["scene"]
        refused = g.ask("editor-link " + too_wide_code())
        check(refused.get("error") == "A wall of 9 rows is 5 to 7 columns wide", f"answer: {refused}")
        g.ask("frames 3")
        check(g.ask("state")["scene"] == scene, "a refused link still opened the editor")
        check(g.close() == 0, "the game did not quit cleanly")
    finally:
        shutil.rmtree(data, ignore_errors=True)
        shutil.rmtree(fresh, ignore_errors=True)


if __name__ == "__main__":
    main(test)
