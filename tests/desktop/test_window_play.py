"""Level 1 played in a real window under Xvfb with real input: the mouse presses play, the
arrow keys and mouse drags paint the walls, a click on next goes on to level 2; screenshots show
the menu, the first wall in level 1's red, and the level-complete screen."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window import Window, check, control, count_near, main, playable_index, ready, under_xvfb  # noqa: E402

RED = (255, 102, 96)      # level 1's paint
ORANGE = (250, 140, 97)   # the tap-to-play button and the ribbon
GREEN = (89, 199, 115)    # the next button
W, H = 540, 960
KEYS = {"right": "Right", "left": "Left", "up": "Up", "down": "Down"}
DRAGS = {"right": (120, 0), "left": (-120, 0), "up": (0, -120), "down": (0, 120)}  # window y grows down


def centre_in_window(c):
    """A control's rectangle is in framebuffer pixels from the bottom-left; the pointer wants
    window coordinates from the top-left (the same scale here)."""
    x, y, w, h = c["rect"]
    return round(x + w / 2), round(H - (y + h / 2))


def paint_wall(win, use_keys_first):
    """Paints the wall being played with the solver's moves, alternating keys and drags."""
    s = win.state()
    i = playable_index(s)
    moves = win.ask("solve")["moves"]
    for n, m in enumerate(moves):
        before = s["walls"][i]["painter"]
        if (n % 2 == 0) == use_keys_first:
            win.point(W // 2, H // 2)  # the window under the pointer takes the keys
            win.key(KEYS[m])
        else:
            dx, dy = DRAGS[m]
            win.drag(W // 2, H // 2, W // 2 + dx, H // 2 + dy)
        s = win.wait_for(lambda s: not s["walls"][i]["moving"] and s["walls"][i]["painter"] != before,
                         f"move {n + 1} ({m}) to land", 10)
    return i, s


def test(exe):
    # The clock steps by frames, not by wall time: on a busy machine the picture taken just after
    # the wall is painted is then still of that wall, not of the house already turning.
    with Window(exe, "--seed", "5", "--msaa", "0", "--dt", "0.0166667") as win:
        s = win.wait_for(ready("Canvas/Menu/Play"), "the menu", 30)
        check(s["window"]["framebuffer"] == [W, H], f"a portrait window: {s['window']}")
        check(s["game"]["level"] == 1, "a fresh player is on level 1")
        check(s["window"]["dpi"] > 50, f"the screen density comes from the monitor: {s['window']['dpi']}")
        check(s["window"]["drawCalls"] <= 8, f"a handful of draw calls, not one a tile: {s['window']}")
        win.run_frames(10)  # the menu's first frames drawn, however slowly they come
        _, _, menu = win.screenshot("menu.png")
        check(count_near(menu, ORANGE, 30, (100, 700, 440, 800)) > 5000, "the menu shows its tap-to-play button")
        red_before = count_near(menu, RED, 40, (0, 200, W, 800))

        # Play, with the real mouse, on the play control where the state says it is.
        cx, cy = centre_in_window(control(s, "Canvas/Menu/Play"))
        win.click(cx, cy)
        s = win.wait_for(lambda s: s["game"]["levelStarted"] and playable_index(s) is not None, "the first wall", 15)
        first = s["walls"][playable_index(s)]
        # A tile's area on the screen, from where the game draws the wall's cells.
        cells = win.ask("cells")["cells"]
        tile_px = 4 * cells[0]["half"][0] * cells[0]["half"][1]

        i, s = paint_wall(win, use_keys_first=True)
        painted = s["walls"][i]
        check(painted["isFullyPainted"], f"the first wall is painted: {painted['grid']}")
        _, _, wall = win.screenshot("wall1.png")
        red_after = count_near(wall, RED, 40, (0, 200, W, 800))
        free = sum(row.count(".") for row in first["grid"])
        # At least a third of every tile painted (the wall's burst of paint covers some of it).
        check(red_after - red_before > free * tile_px / 3,
              f"the painted tiles show level 1's red: {red_before} red pixels before, {red_after} after, "
              f"{free} tiles of {tile_px:.0f} pixels")

        # The other three walls, swiping first this time.
        for k in range(3):
            win.wait_for(lambda s: playable_index(s) is not None or s["game"]["levelCompleted"], f"wall {k + 2}", 15)
            if win.state()["game"]["levelCompleted"]:
                break
            paint_wall(win, use_keys_first=(k % 2 == 1))
        s = win.wait_for(ready("Canvas/LevelCompleted/Next"), "the level-complete screen", 20)
        # The button pops in: wait until it has stopped growing over a few frames.
        last = None
        for _ in range(100):
            win.run_frames(6)
            s = win.state()
            rect = control(s, "Canvas/LevelCompleted/Next")["rect"]
            if rect == last:
                break
            last = rect
        check(rect == last, f"the next button came to rest: {rect}")
        check(s["prefs"]["level"] == 2, "level 2 is saved")
        _, _, done = win.screenshot("complete.png")
        nx, ny = centre_in_window(control(s, "Canvas/LevelCompleted/Next"))
        check(count_near(done, GREEN, 30, (nx - 140, ny - 40, nx + 140, ny + 40)) > 4000, "the next button is drawn")
        check(count_near(done, ORANGE, 30, (0, 0, W, H // 3)) > 8000, "the well-done ribbon is drawn")

        # Next, clicked with the mouse, goes on to level 2.
        win.click(nx, ny)
        s = win.wait_for(lambda s: s["game"]["level"] == 2 and ready("Canvas/Menu/Play")(s), "level 2's menu", 20)
        win.quit_cleanly(from_inside=True)


if __name__ == "__main__":
    under_xvfb(os.path.abspath(__file__))
    main(test)
