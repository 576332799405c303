#!/usr/bin/env bash
# Whole-run frame rate of the windowed game under Xvfb at 1080x1920 on the largest house of the
# wall catalogue: frames per second, CPU milliseconds per frame and draw calls per frame, for
# play (the painter sliding, tiles changing colour) and for the whole run (loading included).
# Usage: bench/desktop_fps.sh [FRAMES]   (default 600 frames of play, unpaced)
# HC_BENCH_FLAGS adds options for the game, e.g. "--msaa 4" or "--gl core".
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-600}"
bash scripts/setup xvfb >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target housecoat >/dev/null

# The largest wall size with at least four layouts: a house of four such walls.
size=$(python3 - <<'PY'
import os
best = None
for d in os.listdir("content/Walls"):
    try:
        w, h = map(int, d.split("x"))
    except ValueError:
        continue
    n = len([f for f in os.listdir(f"content/Walls/{d}") if f.endswith(".json")])
    if n >= 4 and (best is None or w * h > best[0]):
        best = (w * h, d)
print(best[1])
PY
)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script="$work/script.txt"
{
  # A player far into the game whose saved house is four of the largest walls.
  echo "pref set level int 40"
  for k in 1 2 3 4; do echo "pref set wall_$k string Walls/$size/$k"; done
  echo "seconds 8"
  echo "click Canvas/Menu/Play"
  echo "seconds 3"
  echo "stats reset"
  # Play: swipes all round, then the house standing still, until the frames are spent.
  per=$((frames / 8))
  for move in "540 900 840 900" "540 900 540 1200" "540 900 240 900" "540 900 540 600"; do
    echo "swipe $move 4"
    echo "frames $((per - 6))"
  done
  echo "frames $((frames - 4 * per))"
  echo "stats"
  echo "state"
  echo "quit"
} >"$script"

export ALSOFT_DRIVERS=null
xvfb-run -a -s "-screen 0 1080x1920x24" ./build/release/housecoat --data-dir "$work/data" --seed 1 \
  --window 1080x1920 ${HC_BENCH_FLAGS:-} --uncapped --dt 0.0166667 --stats --script "$script" >"$work/answers.jsonl" 2>"$work/log.txt" || {
  echo "desktop_fps: the game failed" >&2
  tail -20 "$work/log.txt" >&2
  exit 1
}

python3 - "$work/answers.jsonl" "$work/log.txt" "$size" "$(nproc)" <<'PY'
import json, sys
answers = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
play = next(a for a in answers if "fps" in a)
state = next(a for a in answers if "window" in a)
whole = None
for line in open(sys.argv[2]):
    if line.startswith("housecoat: stats "):
        whole = json.loads(line[len("housecoat: stats "):])
house = state.get("game", {}).get("house", {}).get("paths", [])
w = state["window"]
print(f"desktop_fps: {w['framebuffer'][0]}x{w['framebuffer'][1]}, {w['context']}, {sys.argv[4]} cores")
print(f"house: {' '.join(house)} ({w['sceneItems']} meshes, {w['sceneVertices']} vertices in {w['chunks']} buffers)")
for name, s in (("play", play), ("whole run", whole)):
    if s:
        print(f"{name:>9}: {s['frames']} frames, {s['fps']:.1f} fps, {s['cpuMsPerFrame']:.1f} ms CPU per frame "
              f"(main thread {s['mainThreadMsPerFrame']:.2f} ms), {s['drawCallsPerFrame']:.2f} draw calls per frame, "
              f"{s['uploadKbPerFrame']:.1f} KB uploaded per frame")
PY
