#!/usr/bin/env python3
"""The layer check on small planted trees: a clean tree passes, each kind of bad include fails
with its file and line."""

import io
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check_layers.py")
sys.path.insert(0, os.path.dirname(SCRIPT))
import check_layers  # noqa: E402

# A tree that keeps every rule: each folder includes only lower ranks, once or twice.
CLEAN = {
    "puzzle/Grid.h": "#include <vector>\n",
    "puzzle/Grid.cpp": '#include "puzzle/Grid.h"\n',
    "engine/core/Log.h": "",
    "engine/scene/World.h": '#include "engine/core/Log.h"\n',
    "engine/runtime/Engine.h": '#include "engine/scene/World.h"\n',
    "engine/ui/Button.h": '#include "engine/runtime/Engine.h"\n',
    "kit/Kit.h": '#include "engine/runtime/Engine.h"\n',
    "base/Var.h": '#include "kit/Kit.h"\n',
    "board/Board.h": '#include "base/Var.h"\n#include "puzzle/Grid.h"\n',
    "board/Board.cpp": '#include "Board.h"\n#include "stb_image.h"\n',  # beside it; a library's
    "level/House.h": '#include "board/Board.h"\n',
    "ui/Screen.h": '#include "engine/ui/Button.h"\n',
    "game/Game.h": '#include "level/House.h"\n#include "ui/Screen.h"\n',
    "platform/shared/Driver.h": '#include "engine/runtime/Engine.h"\n',
    "platform/headless/App.h": '#include "platform/shared/Driver.h"\n#include "game/Game.h"\n',
    "platform/main.cpp": '#include "platform/headless/App.h"\n',
    "tools/wallgen/main.cpp": '#include "puzzle/Grid.h"\n',
    "tools/wallcheck/main.cpp": '#include "game/Game.h"\n#include "tools/wallgen/main.cpp"\n',
    # Tests and benchmarks may include anything.
    "tests/game/GameTest.cpp": '#include "platform/main.cpp"\n',
    "bench/Bench.cpp": '#include "tools/wallcheck/main.cpp"\n',
}

# name, files added to the clean tree, the include faults the check must print (each a prefix of
# its line, and no others), the circle it must name, if one is the point.
FAULTS = [
    ("engine includes the game", {"engine/scene/Spawn.cpp": '// spawns\n#include "game/Game.h"\n'},
     ["engine/scene/Spawn.cpp:2: engine/scene -> game: the engine never knows the game"], None),
    ("engine includes the puzzle model, a lower rank", {"engine/ui/Hint.cpp": '#include "puzzle/Grid.h"\n'},
     ["engine/ui/Hint.cpp:1: engine/ui -> puzzle: the engine never knows the game"], None),
    ("puzzle includes the engine's core, the same rank", {"puzzle/Trace.cpp": '#include "engine/core/Log.h"\n'},
     ["puzzle/Trace.cpp:1: puzzle -> engine/core: puzzle and engine/core share rank 0"], None),
    ("puzzle includes the engine's scene, above it", {"puzzle/Scene.cpp": '#include "engine/scene/World.h"\n'},
     ["puzzle/Scene.cpp:1: puzzle -> engine/scene: engine/scene (rank 2) sits above puzzle (rank 0)"], None),
    ("a subsystem includes the controller", {"board/Finish.cpp": '#include "base/Var.h"\n#  include "game/Game.h"\n'},
     ["board/Finish.cpp:2: board -> game: game (rank 9) sits above board (rank 7)"], None),
    ("the game includes a platform", {"game/Pointer.cpp": '#include "platform/shared/Driver.h"\n'},
     ["game/Pointer.cpp:1: game -> platform/shared: platform/shared (rank 10) sits above game (rank 9)"], None),
    ("the game includes a tool", {"game/Solve.cpp": '#include "tools/wallgen/main.cpp"\n'},
     ["game/Solve.cpp:1: game -> tools/wallgen: tools/wallgen (rank 14) sits above game (rank 9)"], None),
    ("a shared platform part includes the web", {"platform/gles/Gl.cpp": '#include "platform/web/Page.h"\n',
                                                 "platform/web/Page.h": ""},
     ["platform/gles/Gl.cpp:1: platform/gles -> platform/web: platform/web (rank 12) sits above"], None),
    ("two subsystems include each other", {"level/Screens.cpp": '#include "ui/Screen.h"\n',
                                           "ui/Houses.cpp": '#include "level/House.h"\n'},
     ["level/Screens.cpp:1: level -> ui: level and ui share rank 8",
      "ui/Houses.cpp:1: ui -> level: ui and level share rank 8"], "level, ui (the shortest: level -> ui -> level)"),
    ("a circle through three folders", {"kit/Saves.cpp": '#include "board/Board.h"\n'},
     ["kit/Saves.cpp:1: kit -> board: board (rank 7) sits above kit (rank 5)"], "base, board, kit (the shortest: base -> kit -> board -> base)"),
    ("a folder with no rank", {"net/Client.cpp": '#include "engine/core/Log.h"\n'},
     ["net/Client.cpp:1: net -> engine/core: net has no rank in the layer table"], None),
    ("a folder with no rank that includes nothing", {"sketch/Tool.cpp": "int x;\n"},
     ["sketch/Tool.cpp: sketch has no rank in the layer table"], None),
    ("an include written relative to the file", {"kit/Cheat.cpp": '#include "../game/Game.h"\n'},
     ["kit/Cheat.cpp:1: kit -> game: game (rank 9) sits above kit (rank 5)"], None),
]


def plant(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


class CheckLayersTest(unittest.TestCase):
    def run_check(self, extra):
        with tempfile.TemporaryDirectory() as root:
            plant(root, {**CLEAN, **extra})
            out = io.StringIO()
            faults = check_layers.check(root, out=out)
            return faults, out.getvalue().splitlines()

    def test_clean_tree_passes(self):
        faults, lines = self.run_check({})
        self.assertEqual(faults, 0, "\n".join(lines))
        self.assertRegex(lines[-1], r"^layers: \d+ includes read, \d+ between folders, all one way$")

    def test_each_bad_include_is_reported_with_file_and_line(self):
        for name, extra, expected, circle in FAULTS:
            with self.subTest(name):
                faults, lines = self.run_check(extra)
                report = "\n".join(lines)
                # An upward include usually closes a circle too; each circle is one more fault.
                circles = [line for line in lines if line.startswith("circle between folders: ")]
                includes = [line for line in lines if re.match(r"^[\w.]+/[\w./]+:(\d+:)? ", line)]
                self.assertEqual(faults, len(includes) + len(circles), report)
                self.assertEqual(len(includes), len(expected), report)
                for want in expected:
                    self.assertTrue(any(line.startswith(want) for line in includes), f"no {want!r} in:\n{report}")
                if circle:
                    self.assertIn(f"circle between folders: {circle}", circles, report)

    def test_command_exits_1_on_a_fault_and_0_on_a_clean_tree(self):
        for extra, status in (({}, 0), ({"ui/Boot.cpp": '#include "game/Game.h"\n'}, 1)):
            with self.subTest(status=status), tempfile.TemporaryDirectory() as root:
                plant(root, {**CLEAN, **extra})
                run = subprocess.run([sys.executable, SCRIPT, "--root", root, "--graph"],
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                self.assertIn("  game [9] -> ", run.stdout)

    def test_every_ranked_folder_has_a_reason(self):
        folders = [folder for _, folder, _ in check_layers.LAYERS]
        self.assertEqual(len(folders), len(set(folders)), "a folder ranked twice")
        for rank, folder, why in check_layers.LAYERS:
            self.assertTrue(why.strip(), f"{folder} has no reason")


if __name__ == "__main__":
    unittest.main()
