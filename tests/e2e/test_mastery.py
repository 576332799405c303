"""Levels 1 to 5 played by following only the move tip: wait for the tip button, click it, swipe
the way it shows, again until the level is done. Every wall ends at its par and every level with
three stars; the stars are kept in their own file and the menu shows their total."""
import json
import os
import shutil
import tempfile

from driver import Game, check, control, main, playable, wait_for
from test_levels import SWIPES

TIP = "Canvas/HUD/MoveTip/TipButton"


def play_by_tips(g):
    s = wait_for(g, lambda s: s["scene"] in ("GameplayScene", "My_House") and s.get("game")
                 and (c := control(s, "Canvas/Menu/Play")) and c["reachable"] and not s["faders"], "the menu")
    level = s["game"]["level"]
    check("error" not in g.ask("click Canvas/Menu/Play"), "play starts the level")
    walls = []
    while True:
        s = wait_for(g, lambda s: s["game"]["levelCompleted"] or playable(s), "a wall to play", 5.0)
        if s["game"]["levelCompleted"]:
            break
        par = s["game"]["par"]
        check(isinstance(par, int) and par > 0, f"level {level}: the wall has a par: {par}")
        check(s["game"]["swipes"] == 0, f"a new wall starts at no swipes: {s['game']}")
        index = s["game"]["house"]["currentWall"]
        while True:
            s = wait_for(g, lambda s: (c := control(s, TIP)) and c["reachable"], "the tip button", 12.0, 0.5)
            check(s["game"]["tip"] is None, "no tip before it is asked for")
            check("error" not in g.ask(f"click {TIP}"), "the tip button is pressed")
            s = g.ask("state")
            tip = s["game"]["tip"]
            check(tip in SWIPES, f"level {level}: a tip is shown: {tip}")
            dx, dy = SWIPES[tip]
            check("error" not in g.ask(f"swipe 540 900 {540 + dx} {900 + dy} 4"), "swipe accepted")
            s = wait_for(g, lambda s: not any(w["moving"] for w in s["walls"]), "the painter to land", 3.0, 0.1)
            check(s["game"]["tip"] is None, "the tip goes with the swipe")
            g.ask("seconds 0.1")  # the controller sees a finished wall the frame after
            s = g.ask("state")
            if s["game"]["levelCompleted"] or s["game"]["house"]["currentWall"] != index:
                break
            check(s["game"]["swipes"] < par, f"level {level}: wall {index} still unpainted at par")
        walls.append((index, par))
        s = g.ask("state")
        if s["game"]["levelCompleted"]:
            break
    s = wait_for(g, lambda s: (c := control(s, "Canvas/LevelCompleted/Next")) and c["reachable"], "the next button")
    game = s["game"]
    check(game["levelSwipes"] == game["levelPar"], f"level {level}: {game['levelSwipes']} swipes, par {game['levelPar']}")
    check(game["stars"] == 3, f"level {level}: three stars, got {game['stars']}")
    check(len(walls) >= 3, f"level {level}: its walls were played ({len(walls)})")
    check("error" not in g.ask("click Canvas/LevelCompleted/Next"), "next is pressed")
    return level, game


def test(exe):
    data = tempfile.mkdtemp(prefix="hc-mastery-")
    try:
        g = Game(exe, "--seed", "5", "--dpi", "320", data_dir=data)
        wait_for(g, lambda s: s["scene"] == "GameplayScene", "the gameplay scene", 6.0)
        total = 0
        for expected in range(1, 6):
            level, game = play_by_tips(g)
            check(level == expected, f"played level {level}, expected {expected}")
            total += 3
            check(game["totalStars"] == total, f"total after level {level}: {game['totalStars']}")
        s = wait_for(g, lambda s: s["scene"] == "My_House" and s.get("game") and s["game"]["level"] == 6,
                     "level 6's menu", 6.0)
        check(s["game"]["totalStars"] == 15, "fifteen stars on the menu")
        g.close()
        with open(os.path.join(data, "stars.json"), encoding="utf-8") as f:
            best = json.load(f)["best"]
        check(best == {str(k): 3 for k in range(1, 6)}, f"the stars file keeps the best per level: {best}")
    finally:
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main(test)
