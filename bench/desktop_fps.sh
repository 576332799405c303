#!/usr/bin/env bash
# Whole-run frame rate of the windowed game under Xvfb at 1080x1920 (HC_BENCH_WINDOW=WxH for
# another size) on the largest house of the wall catalogue: frames run and drawn, and per frame
# drawn the CPU milliseconds, the main thread's and the draw calls, for play (the painter
# sliding, tiles changing colour) and for the whole run (loading included). The game draws only
# the frames that show a change: figures per frame run would count the others as free.
# Usage: bench/desktop_fps.sh [FRAMES]   (default 600 frames of play, unpaced)
#        bench/desktop_fps.sh --before COMMIT [--rounds N] [FRAMES]
#   --before also builds the game as it was at COMMIT (kept in build/bench-before/) and plays
#   the same house with it, with this tree's game, and with this tree's game with its edge
#   smoothing off, one after another, N rounds (default 3); it prints the median of each and
#   what this tree costs against COMMIT.
# HC_BENCH_FLAGS adds options for the game, e.g. "--msaa 4" or "--gl core".
set -euo pipefail
cd "$(dirname "$0")/.."
before="" rounds=3 frames=600
while [ $# -gt 0 ]; do
  case "$1" in
    --before) before="${2:?--before needs a commit}"; shift 2 ;;
    --rounds) rounds="${2:?--rounds needs a number}"; shift 2 ;;
    -*) echo "usage: bench/desktop_fps.sh [--before COMMIT [--rounds N]] [FRAMES]" >&2; exit 2 ;;
    *) frames="$1"; shift ;;
  esac
done
window="${HC_BENCH_WINDOW:-1080x1920}"
win_w="${window%x*}" win_h="${window#*x}"
bash scripts/setup xvfb >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release -j6 --target housecoat >/dev/null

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

# The game's commands; $1 is put in before the measured play (an older game answers an error
# for a command it does not know, and plays on).
write_script() {
  # A player far into the game whose saved house is four of the largest walls.
  echo "pref set level int 40"
  for k in 1 2 3 4; do echo "pref set wall_$k string Walls/$size/$k"; done
  echo "seconds 8"
  echo "click Canvas/Menu/Play"
  echo "seconds 3"
  [ -n "$1" ] && echo "$1"
  echo "stats reset"
  # Play: swipes all round, then the house standing still, until the frames are spent.
  per=$((frames / 8))
  local cx=$((win_w / 2)) cy=$((win_h * 900 / 1920)) d=$((win_w * 300 / 1080))
  for move in "$cx $cy $((cx + d)) $cy" "$cx $cy $cx $((cy + d))" "$cx $cy $((cx - d)) $cy" "$cx $cy $cx $((cy - d))"; do
    echo "swipe $move 4"
    echo "frames $((per - 6))"
  done
  echo "frames $((frames - 4 * per))"
  echo "stats"
  echo "state"
  echo "quit"
}

export ALSOFT_DRIVERS=null
# run_game GAME NAME [COMMAND]: answers in $work/NAME.jsonl, the log in $work/NAME.log.
run_game() {
  write_script "${3:-}" >"$work/$2.txt"
  rm -rf "$work/data"
  # shellcheck disable=SC2086  # the flags are words
  xvfb-run -a -s "-screen 0 $((win_w > 1280 ? win_w : 1280))x$((win_h > 1024 ? win_h : 1024))x24" "$1" \
    --data-dir "$work/data" --seed 1 --window "${win_w}x${win_h}" \
    ${HC_BENCH_FLAGS:-} --uncapped --dt 0.0166667 --stats --script "$work/$2.txt" \
    >"$work/$2.jsonl" 2>"$work/$2.log" || {
    echo "desktop_fps: the game ($2) failed" >&2
    tail -20 "$work/$2.log" >&2
    exit 1
  }
}

if [ -z "$before" ]; then
  run_game ./build/release/housecoat one
  python3 - "$work/one.jsonl" "$work/one.log" "$size" "$(nproc)" <<'PY'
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
def per_drawn(s):
    """A run's figures per frame drawn: the game draws only frames that show a change, so figures
    per frame run would count the frames it did not draw as free ones."""
    drawn = max(1, s.get("framesDrawn", s["frames"]))
    k = s["frames"] / drawn
    return drawn, s["cpuMsPerFrame"] * k, s["mainThreadMsPerFrame"] * k, s["drawCallsPerFrame"] * k


for name, s in (("play", play), ("whole run", whole)):
    if s:
        drawn, cpu, main, draws = per_drawn(s)
        print(f"{name:>9}: {s['frames']} frames run, {drawn} drawn, {s.get('drawnFps', s['fps']):.1f} drawn a second; "
              f"per frame drawn: {cpu:.1f} ms CPU (main thread {main:.2f} ms), {draws:.2f} draw calls, "
              f"{s['uploadKbPerFrame'] * s['frames'] / drawn:.1f} KB uploaded")
PY
  exit 0
fi

# The earlier game, built once from its own sources with its own content beside it.
sha=$(git rev-parse --verify "$before^{commit}")
old="build/bench-before/$sha"
if [ ! -x "$old/build/release/housecoat" ]; then
  echo "desktop_fps: building the game at ${sha:0:12} in $old" >&2
  rm -rf "$old"
  mkdir -p "$old"
  git archive "$sha" | tar -x -C "$old"
  (cd "$old" && cmake --preset release >/dev/null && cmake --build --preset release -j6 --target housecoat >/dev/null)
fi
[ -d "$old/content/Walls/$size" ] || {
  echo "desktop_fps: the game at ${sha:0:12} has no $size walls to play" >&2
  exit 1
}
for r in $(seq 1 "$rounds"); do
  run_game "$old/build/release/housecoat" "before.$r"
  run_game ./build/release/housecoat "after.$r"
  run_game ./build/release/housecoat "bare.$r" "edge-smoothing off"
done
python3 - "$work" "$rounds" "${sha:0:12}" "$size" "$(nproc)" <<'PY'
import json, statistics, sys
work, rounds, sha, size, cores = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]


def run(name):
    answers = [json.loads(l) for l in open(f"{work}/{name}.jsonl") if l.strip()]
    play = next(a for a in answers if "fps" in a)
    state = next(a for a in answers if "window" in a)
    return play, state


variants = {"before": f"the game at {sha}", "after": "this tree", "bare": "this tree, smoothing off"}
stats = {v: [run(f"{v}.{r}") for r in range(1, rounds + 1)] for v in variants}
w = stats["after"][0][1]["window"]
print(f"desktop_fps: {w['framebuffer'][0]}x{w['framebuffer'][1]}, {w['context']}, {cores} cores; "
      f"walls {size}; {rounds} rounds, one of each in turn; medians")
smoothing = {v: stats[v][0][1]["window"].get("edgeSmoothing") for v in variants}


def per_drawn(p):
    # Per frame drawn (an older game that draws every frame has no framesDrawn).
    k = p["frames"] / max(1, p.get("framesDrawn", p["frames"]))
    return {"cpu": p["cpuMsPerFrame"] * k, "main": p["mainThreadMsPerFrame"] * k,
            "draws": p["drawCallsPerFrame"] * k, "drawn": p.get("framesDrawn", p["frames"]),
            "drawnFps": p.get("drawnFps", p["fps"])}


med = {v: {k: statistics.median(per_drawn(p)[k] for p, _ in stats[v]) for k in ("cpu", "main", "draws", "drawn", "drawnFps")}
       for v in variants}
base = med["before"]
for v, label in variants.items():
    m = med[v]
    rel = "" if v == "before" else (f" ({100 * (m['main'] / base['main'] - 1):+.1f} % main thread,"
                                    f" {100 * (m['cpu'] / base['cpu'] - 1):+.1f} % CPU)")
    runs = ", ".join(f"{per_drawn(p)['cpu']:.1f}" for p, _ in stats[v])
    edge = {True: "smoothing on", False: "smoothing off", None: "no smoothing"}[smoothing[v]]
    print(f"{label:>26}: per frame drawn {m['cpu']:.1f} ms CPU (runs {runs}), main thread {m['main']:.2f} ms, "
          f"{m['draws']:.2f} draw calls; {m['drawn']:.0f} frames drawn, {m['drawnFps']:.1f} a second; {edge}{rel}")
PY
