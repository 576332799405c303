"""Nothing a player builds in the editor is lost: a changed wall left for the menu (or a crash)
opens again as it was; leaving it for another wall asks first; SAVE on a saved wall updates it;
saved walls are renamed and deleted (deleting asks); codes are copied and pasted, a bad one
changes nothing; Escape goes from playing to building to the menu."""
import shutil
import signal
import tempfile

from driver import Game, check, main

# Walls/5x5/1 of the catalogue, its start at (1, 0).
PAINTABLE = [("Door_1x2", 0, 0), ("Window_1x1", 2, 1), ("Window_1x1", 4, 1), ("Window_1x1", 4, 4)]


def editor(g):
    return g.ask("state")["editor"]


def open_editor(g):
    g.ask("editor")
    g.ask("frames 3")
    e = editor(g)
    check(e is not None, "the editor did not open")
    return e


def build(g):
    g.ask("editor-new 5 5")
    g.ask("editor-start 1 0")
    for kind, x, z in PAINTABLE:
        g.ask(f"editor-place {kind} {x} {z}")
    g.ask("frames 1")
    return editor(g)


def saved(g):
    return [w["name"] for w in g.ask("editor-saved")["walls"]]


def test_left_and_crashed(exe):
    data = tempfile.mkdtemp(prefix="hc-editor-")
    g = Game(exe, data_dir=data)
    try:
        open_editor(g)
        e = build(g)
        check(e["dirty"] and e["code"], f"a built wall is changed: {e}")
        wall = e["rows"]
        g.ask("click Canvas/Edit/Menu")
        e = editor(g)
        check(e["asking"] == "leave", f"MENU on a changed wall asks first: {e['asking']}")
        g.ask("click Canvas/Confirm/No")  # LEAVE: it waits as a draft
        g.ask("frames 3")
        check(g.ask("state")["scene"] == "My_House", "LEAVE went to the menu")
        e = open_editor(g)
        check(e["rows"] == wall and e["dirty"], f"the wall left unsaved opens again as it was: {e['rows']}")
        check("as you left it" in e["message"], f"and the editor says so: {e['message']}")

        # A change, one frame for the save writer, then the game is killed.
        g.ask("editor-place Window_1x1 3 3")
        g.ask("frames 1")
        wall = editor(g)["rows"]
        g.proc.send_signal(signal.SIGKILL)
        g.proc.wait()
    finally:
        g.close()
    g = Game(exe, data_dir=data)
    try:
        e = open_editor(g)
        check(e["rows"] == wall and e["dirty"], f"a crash does not lose the wall on the bench: {e['rows']}")
    finally:
        g.close()
        shutil.rmtree(data, ignore_errors=True)


def test_save_rename_delete(exe):
    g = Game(exe)
    try:
        open_editor(g)
        build(g)
        g.ask("click Canvas/Edit/Save")
        e = editor(g)
        check(saved(g) == ["wall 1"] and e["name"] == "wall 1" and not e["dirty"], f"SAVE: {e['message']}")
        g.ask("editor-start 2 2")
        check(editor(g)["dirty"], "a change after saving is a change")
        g.ask("click Canvas/Edit/Save")
        e = editor(g)
        check(saved(g) == ["wall 1"], f"SAVE on a saved wall updates it, no second entry: {saved(g)}")
        check(e["message"] == "Saved the changes to wall 1" and not e["dirty"], f"message: {e['message']}")
        check(g.ask("editor-saved")["walls"][0]["code"] == e["code"], "the saved entry holds the change")

        # Rename, in its place; a name taken or empty is refused in words and changes nothing.
        answer = g.ask("editor-rename OLD NEW")
        check("There is no saved wall called OLD" == answer.get("error"), f"renaming nothing: {answer}")
        e = editor(g)
        build(g)  # a new wall, built from nothing
        check(editor(g)["name"] is None, f"a new wall is not the saved one: {editor(g)['name']}")
        g.ask("click Canvas/Edit/Save")
        check(saved(g) == ["wall 1", "wall 2"], f"SAVE on a new wall keeps the saved one: {saved(g)}")
        check(g.ask("editor-saved")["walls"][0]["code"] == e["code"], "wall 1 is as it was saved")
        g.ask('editor-delete "wall 2"')
        g.ask("editor-new 6 6")
        g.ask("editor-open " + e["code"])
        g.ask("editor-save second")
        check(saved(g) == ["wall 1", "second"], f"two walls: {saved(g)}")
        answer = g.ask("editor-rename second wall")
        check(answer.get("ok") and saved(g) == ["wall 1", "wall"], f"rename: {answer} {saved(g)}")
        check(editor(g)["name"] == "wall", "the open wall takes its new name")
        taken = g.ask('editor-rename wall "wall 1"')
        check("already" in taken.get("error", "") and saved(g) == ["wall 1", "wall"], f"a taken name: {taken}")
        check(g.ask('editor-rename wall ""').get("error"), "an empty name is refused")
        answer = g.ask('editor-rename "wall 1" "my first wall"')
        check(answer.get("ok") and saved(g) == ["my first wall", "wall"], f"quoted names: {answer} {saved(g)}")

        # DELETE asks; KEEP keeps it; DELETE deletes it and the wall stays on the bench, unsaved.
        g.ask("frames 1")
        g.ask("click Canvas/Edit/Delete")
        e = editor(g)
        check(e["asking"] == "delete", f"DELETE asks first: {e['asking']}")
        g.ask("click Canvas/Confirm/Cancel")
        check(saved(g) == ["my first wall", "wall"] and editor(g)["asking"] is None, "KEEP keeps it")
        g.ask("click Canvas/Edit/Delete")
        g.ask("click Canvas/Confirm/Yes")
        e = editor(g)
        check(saved(g) == ["my first wall"] and e["name"] is None and e["dirty"], f"deleted: {saved(g)} {e['name']}")
        check(e["rows"] and e["code"], "the deleted wall is still on the bench")
        check(g.ask("editor-delete nothing").get("error"), "deleting a wall that is not there is an error")
        check(g.ask("editor-delete my").get("error"), "names are matched whole")
        check(g.ask('editor-delete "my first wall"').get("ok") and saved(g) == [], "a quoted name deletes")
    finally:
        g.close()


def renaming(g):
    return editor(g)["renaming"]


def test_rename_on_screen(exe):
    """RENAME opens a layer where the name is typed (the keyboard's characters, or the letter pad
    on a screen without one): Enter or RENAME takes it, Escape or CANCEL leaves it; an empty or a
    taken name says why there and changes nothing."""
    g = Game(exe)
    try:
        open_editor(g)
        build(g)
        g.ask("frames 1")
        rename = next(c for c in g.ask("state")["controls"] if c["path"] == "Canvas/Edit/Rename")
        check(not rename["active"], "a wall never saved offers no RENAME")
        g.ask("editor-save porch")
        g.ask("editor-save gate")
        g.ask("frames 1")
        check(saved(g) == ["porch", "gate"] and editor(g)["name"] == "gate", f"two walls: {saved(g)}")

        g.ask("click Canvas/Edit/Rename")
        g.ask("frames 1")
        r = renaming(g)
        check(r and r["from"] == "gate" and r["text"] == "gate", f"the layer opens with the name: {r}")
        # Typed: Backspace, then letters and a space; what the pad's keys type goes in too.
        for _ in range(4):
            g.ask("key backspace")
            g.ask("frames 1")
        g.ask("type back  door")  # the driver joins words with one space
        g.ask("frames 1")
        for key in ["Key_-", "Shift", "Key_x", "Key_y", "Del", "Space", "Key_2"]:
            g.ask(f"click Canvas/Rename/{key}")
        g.ask("frames 1")
        check(renaming(g)["text"] == "back door-X 2", f"typed and tapped: {renaming(g)}")
        rows = editor(g)["rows"]
        g.ask("editor-paste lane")  # a paste types into the name, and opens no wall
        check(renaming(g)["text"] == "back door-X 2lane" and editor(g)["rows"] == rows, f"a paste: {renaming(g)}")
        s = g.ask("state")
        check(not any(w["path"] == "Canvas/Edit/Save" and w["reachable"] for w in s["controls"]),
              "the layer covers the editor's controls")

        # An empty name and a taken one are refused there, in words, and nothing changes.
        for _ in range(20):
            g.ask("key backspace")  # one key a frame, as a keyboard sends them
            g.ask("frames 1")
        check(renaming(g)["text"] == "", f"Backspace empties the name: {renaming(g)}")
        g.ask("click Canvas/Rename/Space")
        g.ask("key enter")
        g.ask("frames 1")
        r = renaming(g)
        check(r and "Type a name first" in r["reason"], f"an empty name: {r}")
        check(saved(g) == ["porch", "gate"], f"nothing changed: {saved(g)}")
        g.ask("type porch")
        g.ask("frames 1")
        g.ask("click Canvas/Rename/Ok")
        g.ask("frames 1")
        r = renaming(g)
        check(r and "already" in r["reason"] and r["text"] == " porch", f"a taken name: {r}")
        check(saved(g) == ["porch", "gate"] and editor(g)["name"] == "gate", f"nothing changed: {saved(g)}")

        # Escape leaves the name as it was; then Enter takes a new one (spaces round it trimmed).
        g.ask("key escape")
        g.ask("frames 1")
        check(renaming(g) is None and saved(g) == ["porch", "gate"], f"Escape cancels: {saved(g)}")
        check(g.ask("state")["scene"] == "WallEditor", "and stays in the editor")
        g.ask("click Canvas/Edit/Rename")
        for _ in range(4):
            g.ask("key backspace")
            g.ask("frames 1")
        g.ask("click Canvas/Rename/Space")
        g.ask("type garden gate")
        g.ask("frames 1")
        g.ask("click Canvas/Rename/Space")
        g.ask("key enter")
        g.ask("frames 1")
        e = editor(g)
        check(e["renaming"] is None and e["name"] == "garden gate", f"Enter renames: {e['name']} {e['message']}")
        check(saved(g) == ["porch", "garden gate"], f"in its place: {saved(g)}")
        # A long name stops at 40 letters and says so.
        g.ask("click Canvas/Edit/Rename")
        g.ask("type " + "x" * 50)
        g.ask("frames 1")
        r = renaming(g)
        check(len(r["text"]) == 40 and "at most 40" in r["reason"], f"a long name: {r}")
        g.ask("click Canvas/Rename/Cancel")
        check(renaming(g) is None and saved(g) == ["porch", "garden gate"], "CANCEL leaves it")
    finally:
        g.close()


def test_codes_and_questions(exe):
    g = Game(exe)
    try:
        open_editor(g)
        e = build(g)
        code = e["code"]
        delete = next(c for c in g.ask("state")["controls"] if c["path"] == "Canvas/Edit/Delete")
        check(not delete["active"], "a wall never saved offers no DELETE")
        copied = g.ask("editor-copy")
        check(copied.get("text") == code, f"COPY puts the code on the clipboard: {copied}")
        g.ask("editor-new 4 4")
        refused = g.ask("editor-copy")
        check("can't be painted" in refused.get("error", ""), f"an unpaintable wall is not copied: {refused}")

        # A bad code says why and changes nothing.
        before = editor(g)
        bad = g.ask("editor-paste hello there")
        after = editor(g)
        check(bad.get("error", "").startswith("That is no wall code"), f"a bad paste: {bad}")
        check(after["rows"] == before["rows"] and after["message"] == bad["error"], "and nothing changed")
        check(g.ask("editor-paste").get("error", "").startswith("The clipboard holds no wall"), "an empty paste")

        # A link pastes like its code; Ctrl+V pastes what COPY put there.
        e = g.ask("editor-paste https://example.invalid/index.html#" + code)
        check(e.get("code") == code and not e["dirty"], f"a pasted link opens its wall: {e}")
        g.ask("editor-new 4 4")
        g.ask("key paste")
        g.ask("frames 1")
        check(editor(g)["code"] == code, "Ctrl+V opens the wall on the clipboard")

        # Another wall over a changed one asks; STAY keeps it, DON'T SAVE opens the other.
        g.ask("editor-place Window_1x1 3 3")
        changed = editor(g)["rows"]
        asked = g.ask("editor-paste " + code)
        check(asked["asking"] == "open-code" and asked["rows"] == changed, f"a paste over a change asks: {asked}")
        g.ask("click Canvas/Confirm/Cancel")
        check(editor(g)["rows"] == changed, "STAY keeps the changed wall")
        g.ask("editor-paste " + code)
        g.ask("click Canvas/Confirm/No")
        check(editor(g)["code"] == code, "DON'T SAVE opens the pasted wall")

        # SAVED over a changed wall asks too; SAVE there saves it, then opens the saved one.
        g.ask("editor-save kept")
        g.ask("editor-start 2 2")
        g.ask("click Canvas/Edit/Saved")
        check(editor(g)["asking"] == "open-saved", "SAVED over a change asks first")
        g.ask("click Canvas/Confirm/Yes")
        e = editor(g)
        check(saved(g) == ["kept"] and not e["dirty"] and e["name"] == "kept", f"saved, then opened: {e}")
        check(g.ask("editor-saved")["walls"][0]["code"] == e["code"], "what was saved is what is open")

        # Escape: playing -> building -> (asking, Escape again cancels) -> the menu.
        g.ask("editor-play")
        g.ask("key escape")
        g.ask("frames 1")
        check(not editor(g)["playing"], "Escape while playing goes back to building")
        g.ask("editor-place Window_1x1 3 3")
        g.ask("key escape")
        g.ask("frames 1")
        check(editor(g)["asking"] == "leave", "Escape on a changed wall asks before the menu")
        g.ask("key escape")
        g.ask("frames 1")
        check(editor(g)["asking"] is None, "Escape again takes the question back")
        g.ask("editor-remove 3 3")
        g.ask("key escape")
        g.ask("frames 3")
        check(g.ask("state")["scene"] == "My_House", "Escape on a wall with nothing unsaved goes to the menu")
    finally:
        g.close()


def test_verdict_over_frames(exe):
    """A tap is answered in its frame with what is quick to know; the fewest swipes follow within
    a few frames, the same as the whole verdict at once."""
    g = Game(exe)
    try:
        open_editor(g)
        # Walls/9x7/1 of the catalogue but its door, which a tap places.
        for c in ["editor-new 7 9", "editor-start 4 0", "editor-place Pipe_1x2 6 0", "editor-place Pipe_1x2 6 2",
                  "editor-place Window_1x2 3 7"]:
            g.ask(c)
        while editor(g)["tool"] != "Door_1x2":
            g.ask("click Canvas/Edit/NextTool")
        e = editor(g)
        gx, gy, gw, gh = e["gridRect"]
        x, y = gx + 2.5 * gw / 7, gy + 0.5 * gh / 9
        g.ask(f"mouse down {x} {y}")
        g.ask("frames 1")
        g.ask(f"mouse up {x} {y}")
        g.ask("frames 1")
        e = editor(g)
        check(len(e["fixtures"]) == 4 and e["verdict"]["paintable"] and e["code"], f"the tap's frame: {e['verdict']}")
        for _ in range(30):
            if not editor(g)["verdict"]["searching"]:
                break
            g.ask("frames 1")
        seen = editor(g)["verdict"]
        check(not seen["searching"], "the fewest swipes never came")
        whole = g.ask("editor-verdict")
        check(seen["fewestSwipes"] == whole["fewestSwipes"] and seen["solution"] == whole["solution"],
              f"over frames {seen['fewestSwipes']}, at once {whole['fewestSwipes']}")
    finally:
        g.close()


def test_keyboard(exe):
    """Every control of the editor, the grid's cells too, is in the keyboard focus's round, and
    Enter on a cell does what a tap does."""
    g = Game(exe)
    try:
        open_editor(g)
        g.ask("editor-new 5 5")
        g.ask("frames 1")
        seen = []
        for _ in range(80):
            path = g.ask("focus-next")["focus"]
            if path in seen:
                break
            seen.append(path)
        for want in ["Canvas/Edit/Play", "Canvas/Edit/Share", "Canvas/Edit/Paste", "Canvas/Edit/Save",
                     "Canvas/Edit/Saved", "Canvas/Edit/Menu", "Canvas/Edit/ColumnsLess", "Canvas/Edit/ColumnsMore",
                     "Canvas/Edit/RowsLess", "Canvas/Edit/RowsMore", "Canvas/Edit/PreviousTool",
                     "Canvas/Edit/NextTool", "Canvas/Grid/Cell_2_2", "Canvas/Grid/Cell_0_0"]:
            check(want in seen, f"{want} is not reached by the keyboard: {seen}")
        while g.ask("focus-next")["focus"] != "Canvas/Grid/Cell_2_2":
            pass
        g.ask("key enter")
        g.ask("frames 2")
        e = editor(g)
        check(e["fixtures"] == [{"kind": "Window_1x1", "at": [2, 2]}], f"Enter on a cell places: {e['fixtures']}")
    finally:
        g.close()


def test(exe):
    test_keyboard(exe)
    test_verdict_over_frames(exe)
    test_left_and_crashed(exe)
    test_save_rename_delete(exe)
    test_rename_on_screen(exe)
    test_codes_and_questions(exe)


if __name__ == "__main__":
    main(test)
