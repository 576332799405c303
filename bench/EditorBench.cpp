// The editor's live verdict: what one change to the wall costs before the player sees the answer
// (the solver under the editor's search budget), and the share code both ways.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "editor/EditorModel.h"
#include "puzzle/WallCode.h"

namespace {

// Walls of the given size with fixtures dropped at random where they fit, as a player builds,
// kept only when they can be painted: those take the full search, the others stop early.
std::vector<puzzle::WallDraft> playerWalls(int width, int height, int count) {
  std::mt19937 rng(7);
  std::vector<puzzle::WallDraft> out;
  for (int attempt = 0; attempt < 200000 && static_cast<int>(out.size()) < count; ++attempt) {
    editor::EditorModel m;
    m.newWall(width, height);
    const int tries = 2 + static_cast<int>(rng() % static_cast<unsigned>(width * height / 6));
    for (int t = 0; t < tries; ++t)
      m.place(static_cast<int>(rng() % puzzle::kPieceKindCount), static_cast<int>(rng() % width),
              static_cast<int>(rng() % height));
    if (m.verdict().paintable) out.push_back(m.draft());
  }
  return out;
}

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
