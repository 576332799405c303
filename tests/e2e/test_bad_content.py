"""Broken content and settings, one fault at a time, in a copy of content/: the game says so in
one clear log line and still plays a whole level.

    python3 tests/e2e/test_bad_content.py build/ci/housecoat
"""
import json
import os
import shutil
import sys
import tempfile

from driver import Game, check, main
from test_soak import Player

CONTENT = os.environ.get("HC_CONTENT_DIR") or os.path.join(os.path.dirname(__file__), "..", "..", "content")
CONFIG = "Config/ulmaro_housecoat_1.0.txt"


def edit_config(content, change):
    path = os.path.join(content, CONFIG)
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    change(doc["game_settings"])
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f)


def out_of_range(content, data):
    def change(g):
        g.update(max_level_height=99, max_level_height_for_beginners=-3, chance_for_third_wall=250,
                 chance_for_fourth_wall=-40, skip_wall_button_appear_delay=-7.5, roller_type=0,
                 beginner_level_threshold=1000, sound_enabled=7, interstitial_show_min_level=-1)
    edit_config(content, change)
    save_prefs(data, {"level": 20})


def malformed_config(content, data):
    with open(os.path.join(content, CONFIG), "w") as f:
        f.write('{"game_settings": {"max_level_height": 8,')


def level_list_names_nothing(content, data):
    def change(g):
        g["levels_from_launchcer"] = json.dumps({"houses": [{"level": 1, "walls": [
            "Walls/4x4/1", "Walls/nowhere/3", "Walls/4x4/filled/1", "Walls/4x5/filled/2"]}]})
    edit_config(content, change)


def saved_wall_names_nothing(content, data):
    save_prefs(data, {"level": 12, "wall_1": "Walls/4x4/1", "wall_2": "Walls/gone/7",
                      "wall_3": "Walls/4x4/filled/1", "wall_4": "Walls/4x5/filled/2"})


def empty_folder(content, data):
    folder = os.path.join(content, "Walls", "4x5")
    for name in os.listdir(folder):
        if name.endswith(".json"):
            os.remove(os.path.join(folder, name))
    # Only 4-row walls drawn, so the draws meet the empty folder.
    edit_config(content, lambda g: g.update(max_level_height=4))
    save_prefs(data, {"level": 30})


WALL_TEMPLATE = "Walls/4x4/1.json"  # a wall of the first level's house


def edit_wall(content, change, path=WALL_TEMPLATE):
    full = os.path.join(content, path)
    with open(full, encoding="utf-8") as f:
        doc = json.load(f)
    change(doc)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f)


def environment(doc):
    board = next(c for c in doc["children"] if c["name"] == "Board")
    return board, next(c for c in doc["children"] if c["name"] == "Environment")["children"]


def listed_wall_too_large(content, data):
    # An empty wall of 13 x 12 tiles: more than any wall can be checked with, and never finishable.
    def empty(doc):
        board, env = environment(doc)
        board["scale"] = [13, 1, 12]
        env[:] = [c for c in env if c.get("name") == "Start"]
        env[0]["position"] = [0, 0, 0]
    with open(os.path.join(content, WALL_TEMPLATE), encoding="utf-8") as f:
        text = f.read()
    with open(os.path.join(content, "Walls", "huge.json"), "w", encoding="utf-8") as f:
        f.write(text)
    edit_wall(content, empty, "Walls/huge.json")

    def change(g):
        g["levels_from_launchcer"] = json.dumps({"houses": [{"level": 1, "walls": [
            "Walls/4x4/1", "Walls/huge", "Walls/4x4/filled/1", "Walls/4x5/filled/2"]}]})
    edit_config(content, change)


def shipped_wall_without_start(content, data):
    edit_wall(content, lambda doc: environment(doc)[1].__setitem__(
        slice(None), [c for c in environment(doc)[1] if c.get("name") != "Start"]))


def shipped_wall_too_large(content, data):
    edit_wall(content, lambda doc: environment(doc)[0].__setitem__("scale", [65, 1, 65]))


def shipped_wall_with_a_sealed_tile(content, data):
    # The start in the corner (0, 0), fixtures on (1, 0) and (0, 1): it can never leave, and the
    # rest of the wall is never painted.
    def seal(doc):
        _, env = environment(doc)
        env[:] = [c for c in env if c.get("name") == "Start"]
        env[0]["position"] = [0, 0, 0]
        env += [{"template": "Fixtures/FlowerBox_1x1", "position": [1, 0, 0]},
                {"template": "Fixtures/FlowerBox_1x1", "position": [0, 0, 1]}]
    edit_wall(content, seal)


def missing_sound(content, data):
    os.remove(os.path.join(content, "Sounds", "Complete.wav"))


def save_prefs(data, values):
    with open(os.path.join(data, "prefs.json"), "w") as f:
        json.dump(values, f)


def clamped(s):
    # A negative delay would count the skip button in before the level; it is held at 0.
    check(s["game"]["timerForSkipButton"] == 0, f"the skip delay is held in range: {s['game']['timerForSkipButton']}")


# name, breakage, text that names the fault in its log line, levels, a check of the menu's state
CASES = [
    ("a configuration out of range", out_of_range,
     "ranges are held to the nearest bound: skip_wall_button_appear_delay, roller_type, chance_for_third_wall, "
     "chance_for_fourth_wall, sound_enabled, interstitial_show_min_level, max_level_height_for_beginners, "
     "max_level_height, beginner_level_threshold", 1, clamped),
    ("a configuration that does not parse", malformed_config, "configuration text is not usable", 1, None),
    ("a level list naming no wall", level_list_names_nothing, "'Walls/nowhere/3'", 1, None),
    ("a saved wall naming no wall", saved_wall_names_nothing, "'Walls/gone/7'", 1, None),
    ("an empty catalogue folder", empty_folder, "'Walls/4x5'", 1, None),
    ("a missing sound", missing_sound, "'Complete'", 2, None),
    ("a listed wall too large to check", listed_wall_too_large, "'Walls/huge'", 1, None),
    ("a shipped wall without a start", shipped_wall_without_start, "'Walls/4x4/1'", 1, None),
    ("a shipped wall of 65 x 65", shipped_wall_too_large, "'Walls/4x4/1'", 1, None),
    ("a shipped wall with tiles no slide reaches", shipped_wall_with_a_sealed_tile, "'Walls/4x4/1'", 1, None),
]


def run_case(exe, name, breakage, names, levels, expect):
    tmp = tempfile.mkdtemp(prefix="hc-bad-")
    try:
        content, data = os.path.join(tmp, "content"), os.path.join(tmp, "data")
        shutil.copytree(CONTENT, content)
        os.makedirs(data)
        breakage(content, data)
        g = Game(exe, "--seed", "8", "--dpi", "320", "--content", content, data_dir=data)
        p = Player(g, swipe_walls=1)
        s = p.wait_menu()
        first = s["game"]["level"]
        if expect:
            expect(s)
        for _ in range(levels):
            p.play_level()
        s = p.wait_menu()
        check(s["game"]["level"] == first + levels, f"{name}: the game went on to level {first + levels}")
        check(g.close() == 0, f"{name}: the game ends cleanly")
        faults = [l for l in p.log if l["level"] in ("warning", "error")]
        if names is None:
            return faults
        named = [l["text"] for l in faults if names in l["text"]]
        check(len(named) == 1, f"{name}: one log line names the fault, got {named or faults}")
        return faults
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def test(exe):
    for name, breakage, names, levels, expect in CASES:
        faults = run_case(exe, name, breakage, names, levels, expect)
        print(f"{name}: {[l['text'] for l in faults]}")


if __name__ == "__main__":
    main(test)
