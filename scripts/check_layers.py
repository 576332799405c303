#!/usr/bin/env python3
"""Checks that the folders of housecoat include each other one way only.

Reads every `#include "..."` of the C++ files (tests/, bench/, fuzz/ and build/ aside), maps each
file to its folder (two levels under engine/, platform/ and tools/, one level elsewhere) and fails
on an include that goes against the rank table below or closes a circle between folders.

An include may go to its own folder or to a folder of strictly lower rank; folders of one rank do
not include each other. The engine never includes the game, whatever the ranks say.

Usage: scripts/check_layers.py [--root DIR] [--graph]
Exit status: 0 when every include is allowed, 1 when one is not (each printed as
file:line: from -> to, and why).
"""

import argparse
import os
import re
import sys

# (rank, folder, why it sits there). A folder missing here is an error: a new folder gets its
# rank on purpose, with its reason, in this table.
LAYERS = [
    (0, "puzzle", "the wall model: grid, slide rule, stop graph, solver; the standard library only"),
    (0.5, "wallfile", "the wall file and the par table, read and written over the puzzle model; JSON, no engine"),
    (0, "engine/core", "log, time, random, atomic files: what every engine part uses"),
    (1, "engine/json", "maps records to JSON and back; knows only the core"),
    (1, "engine/automation", "the command table the drivers fill; knows only the core"),
    (1, "engine/input", "touches, mouse and keys of a frame, as the platform hands them over"),
    (2, "engine/prefs", "preferences stored as JSON through the core's atomic files"),
    (2, "engine/scene", "objects, components, registry, templates, resources"),
    (3, "engine/runtime", "the engine and its frame loop: ties scene, input, prefs and routines"),
    (4, "engine/audio", "sound sources and clips, played through the runtime's device"),
    (4, "engine/render", "the render list that a platform renderer draws"),
    (4, "engine/tween", "tweens and sequences run by the frame loop"),
    (4, "engine/ui", "canvases, buttons, layout and the event system"),
    (5, "kit", "the services kit: platform, remote configuration, consent, storage"),
    (6, "base", "the game's bottom: Var, colour and character tables, sounds, the screen fader"),
    (7, "board", "a wall being played: tiles, painter, slides"),
    (8, "level", "houses: selection, assembly, camera framing"),
    (8, "ui", "the game's screens and layers"),
    (8, "ads", "the ad and social wrappers; they reach the controller through events only"),
    (8.5, "editor", "the wall editor: build, judge, share, save and play a player's own wall; above level for the catalogue's wall sizes"),
    (9, "game", "the gameplay controller: ties the subsystems into a level's flow"),
    (10, "platform/shared", "driver, options, pointer reading: shared by every platform"),
    (10, "platform/openal", "the OpenAL device and voice pool (desktop and web)"),
    (10, "platform/gles", "the GL ES 3 renderer (desktop and web)"),
    (11, "platform/glfw", "the window application, its options, script source and key map"),
    (11, "platform/headless", "the windowless application read from standard input"),
    (12, "platform/web", "the browser main; it reuses the GLFW key map"),
    (13, "platform", "main.cpp: picks the headless or the window application"),
    (14, "tools/wallgen", "writes the wall catalogue; uses the puzzle model, not the wall checker"),
    (14, "tools/soundgen", "writes the sound effects"),
    (15, "tools/wallcheck", "proves the catalogue through the game's own wall code and wallgen's tables"),
]

# What the engine must never know, whatever its rank.
GAME_FOLDERS = {"puzzle", "wallfile", "kit", "base", "board", "level", "ui", "ads", "editor", "game"}

SKIPPED_TOP = {"tests", "bench", "fuzz", "build", "node_modules"}
SOURCE_SUFFIXES = (".cpp", ".cc", ".h", ".hpp")
TWO_LEVEL_TOPS = ("engine", "platform", "tools")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path):
    """The folder a file (path relative to the root, with /) belongs to."""
    parts = path.split("/")
    if len(parts) == 1:
        return "."
    if parts[0] in TWO_LEVEL_TOPS and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def source_files(root):
    for top, dirs, files in os.walk(root):
        rel_top = os.path.relpath(top, root).replace(os.sep, "/")
        if rel_top == ".":
            dirs[:] = [d for d in dirs if d not in SKIPPED_TOP and not d.startswith(".")]
        else:
            dirs[:] = [d for d in dirs if not d.startswith(".") and d != "node_modules"]
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield name if rel_top == "." else rel_top + "/" + name


def resolve(root, including, target):
    """The included file relative to the root, or None for a header from outside the project."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), target)).replace(os.sep, "/")
    if not beside.startswith("../") and os.path.isfile(os.path.join(root, beside)):
        return beside
    rooted = os.path.normpath(target).replace(os.sep, "/")
    if rooted.startswith("../"):
        return None
    top = rooted.split("/")[0]
    # The project's own includes are written from the root; anything else (a library's header in
    # quotes) is not ours to rank.
    if "/" in rooted and top not in SKIPPED_TOP and os.path.isdir(os.path.join(root, top)):
        return rooted
    return None


def read_includes(root):
    """Every include between project files: (file, line, target file)."""
    found = []
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, text in enumerate(f, 1):
                m = INCLUDE.match(text)
                if m:
                    target = resolve(root, path, m.group(1))
                    if target is not None:
                        found.append((path, number, target))
    return found


def judge(src, dst, ranks):
    """Why an include from folder src to folder dst is not allowed, or None when it is."""
    if src not in ranks:
        return f"{src} has no rank in the layer table (scripts/check_layers.py): give it one"
    if dst not in ranks:
        return f"{dst} has no rank in the layer table (scripts/check_layers.py): give it one"
    if src.startswith("engine/") and dst in GAME_FOLDERS:
        return "the engine never knows the game"
    a, b = ranks[src], ranks[dst]
    if a == b:
        return f"{src} and {dst} share rank {a}: folders of one rank do not include each other"
    if b > a:
        return f"{dst} (rank {b}) sits above {src} (rank {a}): includes go only to lower ranks"
    return None


def folder_graph(includes):
    graph = {}
    for path, _, target in includes:
        src, dst = folder_of(path), folder_of(target)
        if src != dst:
            graph.setdefault(src, {}).setdefault(dst, 0)
            graph[src][dst] += 1
    return graph


def circles(graph):
    """The strongly connected groups of more than one folder (Tarjan), each sorted."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, {})):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    nodes = set(graph) | {w for ws in graph.values() for w in ws}
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return groups


def shortest_loop(graph, group):
    """The shortest path from a folder of the group back to itself, as a list of folders."""
    best = None
    members = set(group)
    for start in group:
        came_from = {start: None}
        queue = [start]
        found = None
        while queue and found is None:
            nxt = []
            for v in queue:
                for w in sorted(graph.get(v, {})):
                    if w == start:
                        found = v
                        break
                    if w in members and w not in came_from:
                        came_from[w] = v
                        nxt.append(w)
                if found is not None:
                    break
            queue = nxt
        if found is None:
            continue
        path = [start]
        v = found
        while v != start:
            path.append(v)
            v = came_from[v]
        path = [start] + path[:0:-1] + [start]
        if best is None or len(path) < len(best):
            best = path
    return best


def print_graph(graph, ranks, out):
    out.write("folder graph (folder [rank] -> the folders it includes, with the number of includes):\n")
    nodes = sorted(set(graph) | {w for ws in graph.values() for w in ws}, key=lambda f: (ranks.get(f, 99), f))
    for src in nodes:
        targets = graph.get(src, {})
        listed = ", ".join(f"{dst} ({n})" for dst, n in sorted(targets.items(), key=lambda t: (ranks.get(t[0], 99), t[0])))
        rank = ranks.get(src, "?")
        out.write(f"  {src} [{rank}] -> {listed or '(nothing)'}\n")


def check(root, out=sys.stdout, show_graph=False):
    """Prints every include against the layers; returns the number of faults."""
    ranks = {folder: rank for rank, folder, _ in LAYERS}
    includes = read_includes(root)
    faults = 0
    unranked = set()
    for path, line, target in includes:
        src, dst = folder_of(path), folder_of(target)
        if src == dst:
            continue
        why = judge(src, dst, ranks)
        if why:
            unranked.update(f for f in (src, dst) if f not in ranks)
            out.write(f"{path}:{line}: {src} -> {dst}: {why}\n")
            faults += 1
    # A folder with no rank whose files include nothing outside it would slip past the loop.
    for path in source_files(root):
        folder = folder_of(path)
        if folder not in ranks and folder not in unranked:
            unranked.add(folder)
            out.write(f"{path}: {folder} has no rank in the layer table (scripts/check_layers.py)\n")
            faults += 1
    graph = folder_graph(includes)
    for group in circles(graph):
        loop = " -> ".join(shortest_loop(graph, group))
        out.write(f"circle between folders: {', '.join(group)} (the shortest: {loop})\n")
        faults += 1
    if show_graph:
        print_graph(graph, ranks, out)
    if faults:
        out.write(f"layers: {faults} fault(s)\n")
    else:
        crossing = sum(n for ws in graph.values() for n in ws.values())
        out.write(f"layers: {len(includes)} includes read, {crossing} between folders, all one way\n")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--root", default=os.path.dirname(here), help="the source tree (default: this one)")
    parser.add_argument("--graph", action="store_true", help="also print which folder includes which")
    args = parser.parse_args()
    return 1 if check(args.root, show_graph=args.graph) else 0


if __name__ == "__main__":
    sys.exit(main())
