"""Levels 1 to 13 played through the headless game with real inputs: click play, swipe the
solver's moves, click next; a restart in the middle of level 12 finds the same drawn house."""
import shutil
import tempfile

from driver import Game, check, close_rate_popup, control, deadline, main, playable, wait_for

SWIPES = {"right": (300, 0), "left": (-300, 0), "up": (0, 300), "down": (0, -300)}


def play_wall(g):
    """Paints the wall being played with swipes, in the fewest moves."""
    answer = g.ask("solve")
    check("moves" in answer, f"the solver finds a way: {answer}")
    for m in answer["moves"]:
        dx, dy = SWIPES[m]
        check("error" not in g.ask(f"swipe 540 900 {540 + dx} {900 + dy} 4"), "swipe accepted")
        wait_for(g, lambda s: not any(w["moving"] for w in s["walls"]), "the painter to land", 3.0, 0.1)


def play_level(g, stop_after_walls=None):
    s = wait_for(g, lambda s: not close_rate_popup(g, s) and s["scene"] in ("GameplayScene", "My_House")
                 and s.get("game")
                 and control(s, "Canvas/Menu/Play") and control(s, "Canvas/Menu/Play")["reachable"]
                 and not s["faders"], "the menu")
    level = s["game"]["level"]
    check("error" not in g.ask("click Canvas/Menu/Play"), "play starts the level")
    walls_done = 0
    while True:
        s = wait_for(g, lambda s: s["game"]["levelCompleted"] or playable(s), "a wall to play", 5.0)
        if s["game"]["levelCompleted"]:
            break
        play_wall(g)
        walls_done += 1
        if stop_after_walls is not None and walls_done == stop_after_walls:
            return level, s
    check(walls_done == 4, f"level {level} had four walls to paint, painted {walls_done}")
    s = wait_for(g, lambda s: (c := control(s, "Canvas/LevelCompleted/Next")) and c["reachable"], "the next button")
    check(s["prefs"]["level"] == level + 1, "the next level is saved before next is pressed")
    check(all(s["prefs"].get(f"wall_{k}", "") == "" for k in range(1, 5)), "the drawn house is cleared")
    check("error" not in g.ask("click Canvas/LevelCompleted/Next"), "next is pressed")
    return level, s


def test(exe):
    data = tempfile.mkdtemp(prefix="hc-levels-")
    try:
        g = Game(exe, "--seed", "11", "--dpi", "320", data_dir=data)
        wait_for(g, lambda s: s["scene"] == "GameplayScene", "the gameplay scene", 6.0)
        for expected in range(1, 12):
            level, _ = play_level(g)
            check(level == expected, f"played level {level}, expected {expected}")
        # Level 12: paint one wall, then quit and come back.
        level, s = play_level(g, stop_after_walls=1)
        check(level == 12, "level 12 is next")
        house = s["game"]["house"]["paths"]
        check(all(s["prefs"][f"wall_{k}"] == house[k - 1] for k in range(1, 5)), "the drawn house is saved")
        g.ask("quit")
        g.proc.wait(timeout=deadline(30))
        g.close()

        g = Game(exe, "--seed", "12", "--dpi", "320", data_dir=data)
        s = wait_for(g, lambda s: s["scene"] == "GameplayScene" and s.get("game") and s["game"]["house"],
                     "the gameplay scene again", 6.0)
        check(s["game"]["level"] == 12, "the restart is on level 12")
        check(s["game"]["house"]["paths"] == house, f"the same drawn house: {s['game']['house']['paths']} vs {house}")
        for expected in (12, 13):
            level, _ = play_level(g)
            check(level == expected, f"played level {level}, expected {expected}")
        s = wait_for(g, lambda s: s["scene"] == "My_House" and s.get("game") and s["game"]["level"] == 14
                     and not s["game"]["levelCompleted"],
                     "level 14's scene", 6.0)
        check(s["prefs"]["level"] == 14, f"level 14 at the end: {s['prefs']['level']}")
        s = wait_for(g, lambda s: not close_rate_popup(g, s) and (c := control(s, "Canvas/Menu/Play"))
                     and c["reachable"] and not s["faders"],
                     "level 14's menu")
        check("error" not in g.ask("click Canvas/Menu/Play"), "play starts level 14")
        s = g.ask("state")
        check(s["game"]["levelLabel"] == "LEVEL 14", f"the HUD shows it: {s['game']['levelLabel']}")
        g.close()
    finally:
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main(test)
