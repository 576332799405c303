"""The editor's own screen through real pointer input: a tap places the chosen fixture, a drag
moves it, a tap on it removes it, the start tool moves the start; its buttons play, save and list
walls; it is reached from the menu and goes back to it. Every cell is found from the grid's place on screen."""
from driver import Game, check, main


def cell_point(editor, x, z):
    gx, gy, gw, gh = editor["gridRect"]
    cols, rows = editor["size"]
    return gx + (x + 0.5) * gw / cols, gy + (z + 0.5) * gh / rows


def press(g, editor, x, z, to=None):
    px, py = cell_point(editor, x, z)
    g.ask(f"mouse down {px} {py}")
    g.ask("frames 1")
    qx, qy = cell_point(editor, *to) if to else (px, py)
    g.ask(f"mouse held {qx} {qy}")
    g.ask("frames 1")
    g.ask(f"mouse up {qx} {qy}")
    g.ask("frames 2")
    return g.ask("state")["editor"]


def reachable(g, path, tries=120):
    for _ in range(tries):
        s = g.ask("state")
        c = next((c for c in s["controls"] if c["path"] == path), None)
        if c and c["reachable"] and not s["faders"]:
            return True
        g.ask("frames 10")
    return False


def test(exe):
    g = Game(exe)
    try:
        # From the menu's top bar into the editor.
        check(reachable(g, "Canvas/Menu/TopBar/EditorButton"), "the menu shows no editor button")
        g.ask("click Canvas/Menu/TopBar/EditorButton")
        g.ask("frames 3")
        check(g.ask("state")["scene"] == "WallEditor", "the menu's editor button does not open the editor")
        e = g.ask("editor-new 5 5")
        g.ask("frames 1")
        e = g.ask("state")["editor"]
        check(e["gridRect"] and e["tool"] == "Window_1x1", f"editor at start: {e}")

        e = press(g, e, 2, 2)
        check(e["fixtures"] == [{"kind": "Window_1x1", "at": [2, 2]}], f"a tap did not place: {e['fixtures']}")
        e = press(g, e, 2, 2, to=(3, 4))
        check(e["fixtures"] == [{"kind": "Window_1x1", "at": [3, 4]}], f"a drag did not move: {e['fixtures']}")
        e = press(g, e, 3, 4)
        check(e["fixtures"] == [], f"a tap on a fixture did not remove it: {e['fixtures']}")

        # Through the tools to the start, and the start onto another cell.
        for _ in range(8):
            if g.ask("state")["editor"]["tool"] == "start":
                break
            g.ask("click Canvas/Edit/NextTool")
        e = g.ask("state")["editor"]
        check(e["tool"] == "start", f"the tools never reach the start: {e['tool']}")
        e = press(g, e, 1, 0)
        check(e["start"] == [1, 0], f"the start did not move: {e['start']}")

        # Walls/5x5/1 of the catalogue, then its buttons.
        for kind, x, z in [("Door_1x2", 0, 0), ("Window_1x1", 2, 1), ("Window_1x1", 4, 1), ("Window_1x1", 4, 4)]:
            g.ask(f"editor-place {kind} {x} {z}")
        g.ask("frames 1")
        verdict = g.ask("editor-verdict")
        check(verdict["paintable"] and verdict["text"].startswith("PLAY it: it can be painted in"), f"verdict: {verdict}")
        g.ask("click Canvas/Edit/Save")
        check(g.ask("editor-saved")["walls"][0]["name"] == "wall 1", "SAVE kept nothing")
        g.ask("editor-new 6 6")
        g.ask("click Canvas/Edit/Saved")
        e = g.ask("state")["editor"]
        check(e["size"] == [5, 5] and e["message"].startswith("wall 1"), f"SAVED did not open it: {e['message']}")

        g.ask("click Canvas/Edit/Play")
        e = g.ask("state")["editor"]
        check(e["playing"] and e["gridRect"] is None, "PLAY did not start the wall")
        g.ask("click Canvas/PlayPanel/Back")
        e = g.ask("state")["editor"]
        check(not e["playing"] and e["gridRect"], "BACK did not return to building")
        check(g.ask("pref get level")["value"] is None, "the editor touched progress")
        g.ask("click Canvas/Edit/Menu")
        g.ask("frames 3")
        check(g.ask("state")["scene"] == "My_House", "MENU does not go back to the menu")
    finally:
        g.close()


if __name__ == "__main__":
    main(test)
