"""The game played by the keyboard alone, in a real window under Xvfb with real key presses:
Tab and the arrows move a ring over the controls, Enter and Space press them, Escape is the back
key. The menu, the settings layer (sound and reduced motion switched), the exit question, level 1
painted with the arrow keys, the level-complete screen's next, and the rate popup of level 7."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window import Window, check, control, main, playable_index, under_xvfb  # noqa: E402
from window import ready as reachable  # noqa: E402

W, H = 540, 960
ARROWS = {"right": "Right", "left": "Left", "up": "Up", "down": "Down"}
INK = (13, 15, 31)  # the ring's dark band, Focus::kRingOuter


def focus_of(s):
    return s["accessibility"]["focus"]


class Keys:
    """Real key presses; each waits until the game has seen it (the frame counter moved on and
    the state says what the key should have done)."""

    def __init__(self, win):
        self.win = win
        win.point(W // 2, H // 2)  # the window under the pointer takes the keys; no control there

    def press(self, name, until, what):
        self.win.key(name)
        return self.win.wait_for(until, what, 15)

    def tab_to(self, path):
        """Tab until the focus is on the control at path: it must come round within the screen's
        controls."""
        s = self.win.state()
        seen = []
        for _ in range(12):
            if focus_of(s) == path:
                check(s["accessibility"]["focusVisible"], f"the focus on {path} is shown")
                return s
            before = s["frame"]
            self.win.key("Tab")
            s = self.win.wait_for(lambda t: t["frame"] > before + 1, "the Tab to be seen", 10)
            seen.append(focus_of(s))
        raise AssertionError(f"Tab never reached {path}; it went {seen}")


def ring_pixels(rows, rect):
    """Pixels of the ring's dark band just outside a control's rectangle (framebuffer pixels
    from the bottom-left)."""
    x, y, w, h = rect
    top = H - round(y + h)
    count = 0
    for yy in range(max(0, top - 12), min(H, top)):
        for xx in range(max(0, round(x)), min(W, round(x + w))):
            if all(abs(a - b) <= 12 for a, b in zip(rows[yy][xx], INK)):
                count += 1
    return count


def test(exe):
    with Window(exe, "--seed", "5", "--msaa", "0") as win:
        s = win.wait_for(reachable("Canvas/Menu/Play"), "the menu", 30)
        check(s["game"]["level"] == 1, "a fresh player is on level 1")
        check(focus_of(s) is None and not s["accessibility"]["focusVisible"], "no focus before a key")
        keys = Keys(win)

        # The menu: Tab to the settings control; the ring shows around it.
        s = keys.tab_to("Canvas/Menu/TopBar/SettingsButton")
        _, _, shot = win.screenshot("menu-focus.png")
        rect = control(s, "Canvas/Menu/TopBar/SettingsButton")["rect"]
        check(ring_pixels(shot, rect) > 100, "the focus ring is drawn over the settings control")

        # Enter opens the settings layer; its first control takes the focus.
        s = keys.press("Return", lambda s: s["game"]["layers"]["settings"], "the settings layer")
        s = win.wait_for(lambda s: (focus_of(s) or "").startswith("Canvas/SettingsLayer/"),
                         "the focus in the settings layer", 10)
        sound_before = s["prefs"].get("sound_enabled", 1)
        keys.tab_to("Canvas/SettingsLayer/Panel/SoundSlot/Sound")
        keys.press("space", lambda s: s["prefs"].get("sound_enabled") == 1 - sound_before, "Space to flip the sound")
        keys.tab_to("Canvas/SettingsLayer/Panel/MotionSlot/ReducedMotion")
        s = keys.press("Return", lambda s: s["prefs"].get("reduced_motion") == 1, "reduced motion on")
        check(s["accessibility"]["reducedMotion"], "the state says reduced motion")
        win.screenshot("settings-focus.png")
        keys.press("Return", lambda s: s["prefs"].get("reduced_motion") == 0, "reduced motion off again")

        # Escape is the back key: it closes the settings layer, then opens the exit question.
        keys.press("Escape", lambda s: not s["game"]["layers"]["settings"], "Escape to close the settings")
        keys.press("Escape", lambda s: s["game"]["layers"]["exit"], "Escape to open the exit question")
        keys.tab_to("Canvas/ExitLayer/Popup/Yes")
        keys.press("Right", lambda s: focus_of(s) == "Canvas/ExitLayer/Popup/No", "the arrow to NO")
        keys.press("Return", lambda s: not s["game"]["layers"]["exit"], "NO to close the exit question")

        # Play by Enter on the play control, then every wall by the arrow keys.
        keys.tab_to("Canvas/Menu/Play")
        s = keys.press("Return", lambda s: s["game"]["levelStarted"] and playable_index(s) is not None,
                       "the first wall")
        check(s["accessibility"]["arrowKeysPaint"], "the arrows belong to the wall while it is played")
        for wall in range(4):
            s = win.wait_for(lambda s: playable_index(s) is not None or s["game"]["levelCompleted"],
                             f"wall {wall + 1}", 15)
            if s["game"]["levelCompleted"]:
                break
            i = playable_index(s)
            for n, move in enumerate(win.ask("solve")["moves"]):
                before = s["walls"][i]["painter"]
                s = keys.press(ARROWS[move], lambda s: not s["walls"][i]["moving"] and s["walls"][i]["painter"] != before,
                               f"wall {wall + 1}, move {n + 1} ({move})")
        s = win.wait_for(lambda s: s["game"]["levelCompleted"], "the level to be complete", 15)
        check(s["prefs"]["level"] == 2, "level 2 is saved")

        # The level-complete screen: its next control, by Tab and Enter.
        win.wait_for(reachable("Canvas/LevelCompleted/Next"), "the next control", 20)
        keys.tab_to("Canvas/LevelCompleted/Next")
        last = None
        for _ in range(100):  # the button springs in: its ring follows it to full size
            s = win.state()
            rect = control(s, "Canvas/LevelCompleted/Next")["rect"]
            if rect == last:
                break
            last = rect
            win.run_frames(6)
        check(rect == last, f"the next control came to rest: {rect}")
        _, _, shot = win.screenshot("complete-focus.png")
        check(ring_pixels(shot, rect) > 200, "the focus ring is drawn round the next control")
        keys.press("Return", lambda s: s["game"] and s["game"]["level"] == 2 and reachable("Canvas/Menu/Play")(s),
                   "level 2's menu")

        # Level 7 opens the rate popup over the menu; the keys reach its controls and not the menu's.
        win.ask("pref set level int 7")
        win.ask("load GameplayScene")
        s = win.wait_for(reachable("Canvas/RatePopup/Panel/Later"), "the rate popup", 20)
        s = keys.tab_to("Canvas/RatePopup/Panel/Later")
        check(all(not (c["path"].startswith("Canvas/Menu/") and c["reachable"]) for c in s["controls"]),
              "the menu under the popup cannot be focused")
        keys.press("Return", lambda s: reachable("Canvas/Menu/Play")(s), "LATER to close the rate popup")

        win.quit_cleanly(from_inside=True)


if __name__ == "__main__":
    under_xvfb(os.path.abspath(__file__))
    main(test)
