"""Every level from 1 to 60 builds a house of four walls, all from the catalogue."""
from driver import Game, check, main


def test(exe):
    g = Game(exe, "--seed", "21", "--scene", "Sandbox")
    g.ask("state")
    for level in range(1, 61):
        g.ask(f"pref set level int {level}")
        for k in range(1, 5):
            g.ask(f"pref delete wall_{k}")
        check(g.ask("load GameplayScene").get("ok"), "the gameplay scene loads")
        g.ask("frames 2")
        s = g.ask("state")
        check(s["game"]["level"] == level, f"the scene plays level {level}: {s['game']['level']}")
        house = s["game"]["house"]
        errors = [line["text"] for line in s["log"] if line["level"] == "error"]
        check(not errors, f"level {level} builds without errors: {errors}")
        check(len(house["paths"]) == 4 and len(house["walls"]) == 4, f"level {level} has four walls: {house}")
        check(len(set(house["paths"])) == 4, f"level {level} uses four different walls: {house['paths']}")
        rows = {p.split("/")[1].split("x")[0] for p in house["paths"]}
        check(len(rows) == 1, f"all walls of level {level} have the same height: {house['paths']}")
        check(all(len(w["grid"][0]) > 0 for w in s["walls"]), "every wall has its grid")
    g.close()


if __name__ == "__main__":
    main(test)
