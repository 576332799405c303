// The editor's live verdict: what one change to the wall costs before the player sees the answer
// (the solver under the editor's search budget), and the share code both ways.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/PlayerWalls.h"
#include "editor/EditorModel.h"
#include "puzzle/WallCode.h"
#include "puzzle/WallVerdict.h"
#include "tools/wallcheck/WallCheck.h"

namespace {

using bench::playerWalls;

void BM_LiveVerdict(benchmark::State& state) {
  const auto walls = playerWalls(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 16);
  if (walls.empty()) return state.SkipWithError("no paintable wall was drawn");
  std::size_t i = 0;
  for (auto _ : state) {
    const auto v = puzzle::judgeWall(walls[i++ % walls.size()].layout(), editor::EditorModel::kSearchBudget);
    benchmark::DoNotOptimize(v.paintable);
  }
}
BENCHMARK(BM_LiveVerdict)->Args({5, 5})->Args({7, 6})->Args({8, 12})->Unit(benchmark::kMillisecond);

// The editor's frames after a change, as the editor runs them: the change's frame builds the
// verdict's quick part and takes the first slice of the fewest-swipes search, each later frame one
// more slice. Over the walls the editor can make at their hardest (every catalogue wall of the
// largest sizes, random paintable 8x12 and 10x10 walls) it reports the worst frame and the time
// to the final verdict at 60 frames a second. Goals: a frame under 16 ms, the verdict within 0.5 s.
void BM_EditorVerdictFrames(benchmark::State& state) {
  std::vector<puzzle::Layout> layouts;
  for (const auto& l : wallcheck::Checker{std::filesystem::path(HC_CONTENT_DIR)}.loadAll())
    if (l.grid && l.grid->width * l.grid->height >= 80) layouts.push_back(*l.grid);
  for (const auto& d : playerWalls(8, 12, 24)) layouts.push_back(d.layout());
  for (const auto& d : playerWalls(10, 10, 24)) layouts.push_back(d.layout());
  if (layouts.empty()) return state.SkipWithError("no walls to judge");
  using Clock = std::chrono::steady_clock;
  double worstFrameMs = 0, worstChangeMs = 0, worstAtOnceMs = 0;
  std::size_t mostFrames = 0;
  for (auto _ : state) {
    for (const auto& l : layouts) {
      auto t0 = Clock::now();
      puzzle::WallJudge judge(l, editor::EditorModel::kSearchBudget);
      bool done = judge.think(editor::EditorModel::kStepsPerFrame);
      double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      worstChangeMs = std::max(worstChangeMs, ms);
      worstFrameMs = std::max(worstFrameMs, ms);
      std::size_t frames = 1;
      while (!done) {
        t0 = Clock::now();
        done = judge.think(editor::EditorModel::kStepsPerFrame);
        ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        worstFrameMs = std::max(worstFrameMs, ms);
        ++frames;
      }
      mostFrames = std::max(mostFrames, frames);
      benchmark::DoNotOptimize(judge.verdict().fewestSwipes);
      // The same verdict in the change's own frame, as the editor judged before.
      t0 = Clock::now();
      benchmark::DoNotOptimize(puzzle::judgeWall(l, editor::EditorModel::kSearchBudget).fewestSwipes);
      worstAtOnceMs =
          std::max(worstAtOnceMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  }
  state.counters["walls"] = static_cast<double>(layouts.size());
  state.counters["worst_frame_ms"] = worstFrameMs;
  state.counters["worst_change_frame_ms"] = worstChangeMs;
  state.counters["most_frames"] = static_cast<double>(mostFrames);
  state.counters["final_verdict_s"] = static_cast<double>(mostFrames) / 60.0;
  state.counters["at_once_worst_ms"] = worstAtOnceMs;
}
BENCHMARK(BM_EditorVerdictFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ShareCodeRoundTrip(benchmark::State& state) {
  const auto walls = playerWalls(8, 12, 16);
  std::size_t i = 0;
  for (auto _ : state) {
    const auto d = puzzle::decodeWall(puzzle::encodeWall(walls[i++ % walls.size()]));
    benchmark::DoNotOptimize(d.wall);
  }
}
BENCHMARK(BM_ShareCodeRoundTrip);

}  // namespace
