// The wall solver's whole analysis on seeded random walls, from 4x4 to 12x8.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "puzzle/Solver.h"

namespace {

// The painter on a free cell drawn at random.
void placeStart(std::mt19937& rng, puzzle::Layout& l) {
  std::vector<int> open;
  for (int i = 0; i < l.width * l.height; ++i)
    if (!l.blocked[static_cast<std::size_t>(i)]) open.push_back(i);
  const int start = open[rng() % open.size()];
  l.startX = start % l.width;
  l.startZ = start / l.width;
}

// A wall with roughly 10-20 % of its cells blocked and the start on a random free cell.
puzzle::Layout randomWall(std::mt19937& rng, int w, int h) {
  puzzle::Layout l;
  l.width = w;
  l.height = h;
  l.blocked.assign(static_cast<std::size_t>(w * h), 0);
  const std::uint32_t percent = 10 + rng() % 11;
  for (auto& b : l.blocked) b = (rng() % 100) < percent ? 1 : 0;
  placeStart(rng, l);
  return l;
}

// The same share blocked by rectangular fixtures of 1x1 to 3x3 cells, as windows and doors are.
puzzle::Layout fixtureWall(std::mt19937& rng, int w, int h) {
  puzzle::Layout l;
  l.width = w;
  l.height = h;
  l.blocked.assign(static_cast<std::size_t>(w * h), 0);
  const int target = w * h * static_cast<int>(10 + rng() % 11) / 100;
  int blocked = 0;
  while (blocked < target) {
    const int fw = 1 + static_cast<int>(rng() % 3), fh = 1 + static_cast<int>(rng() % 3);
    const int x0 = static_cast<int>(rng() % static_cast<std::uint32_t>(w - fw + 1));
    const int z0 = static_cast<int>(rng() % static_cast<std::uint32_t>(h - fh + 1));
    for (int z = z0; z < z0 + fh; ++z)
      for (int x = x0; x < x0 + fw; ++x) {
        auto& b = l.blocked[static_cast<std::size_t>(z * w + x)];
        if (!b) b = 1, ++blocked;
      }
  }
  placeStart(rng, l);
  return l;
}

// Walls the game could use: paintable ones only, since the rest are refused before any search.
template <class Make>
std::vector<puzzle::Layout> paintableWalls(Make make, int w, int h, int count, int& tried) {
  std::mt19937 rng(static_cast<std::uint32_t>(1000 * w + h));
  std::vector<puzzle::Layout> out;
  puzzle::Options quick;
  quick.maxStates = 0;
  tried = 0;
  while (static_cast<int>(out.size()) < count && tried < 400000) {
    ++tried;
    puzzle::Layout l = make(rng, w, h);
    if (puzzle::analyse(l, quick).paintable) out.push_back(std::move(l));
  }
  return out;
}

void report(benchmark::State& state, std::vector<double> ms, const std::vector<puzzle::Report>& last) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["layouts"] = static_cast<double>(ms.size());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
  int unknown = 0, worstSwipes = 0;
  std::size_t worstStates = 0;
  for (const auto& r : last) {
    unknown += r.swipesUnknown ? 1 : 0;
    worstSwipes = std::max(worstSwipes, r.fewestSwipes.value_or(0));
    worstStates = std::max(worstStates, r.searchStates);
  }
  state.counters["unknown"] = unknown;
  state.counters["max_swipes"] = worstSwipes;
  state.counters["max_states"] = static_cast<double>(worstStates);
}

// Times every wall of the set on its own; median and worst per wall go into the counters.
void timeWalls(benchmark::State& state, const std::vector<puzzle::Layout>& walls, int tried) {
  if (walls.empty()) {
    state.SkipWithError("no paintable wall generated");
    return;
  }
  std::vector<double> worst(walls.size(), 0.0);
  std::vector<double> sum(walls.size(), 0.0);
  std::vector<puzzle::Report> last(walls.size());
  int rounds = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < walls.size(); ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      last[i] = puzzle::analyse(walls[i]);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      sum[i] += ms;
      worst[i] = std::max(worst[i], ms);
      benchmark::DoNotOptimize(last[i]);
    }
    ++rounds;
  }
  std::vector<double> mean(walls.size());
  for (std::size_t i = 0; i < walls.size(); ++i) mean[i] = sum[i] / rounds;
  report(state, mean, last);
  state.counters["tried"] = tried;
}

// Single blocked cells: the hardest walls to solve, long solutions over many stops.
void BM_SolverAnalysePaintable(benchmark::State& state) {
  int tried = 0;
  const auto walls = paintableWalls(randomWall, static_cast<int>(state.range(0)),
                                    static_cast<int>(state.range(1)), 24, tried);
  timeWalls(state, walls, tried);
}
BENCHMARK(BM_SolverAnalysePaintable)
    ->Args({4, 4})
    ->Args({6, 5})
    ->Args({8, 6})
    ->Args({10, 7})
    ->Args({12, 7})
    ->Args({12, 8})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_SolverAnalyseFixtureWalls(benchmark::State& state) {
  int tried = 0;
  const auto walls = paintableWalls(fixtureWall, static_cast<int>(state.range(0)),
                                    static_cast<int>(state.range(1)), 12, tried);
  timeWalls(state, walls, tried);
}
BENCHMARK(BM_SolverAnalyseFixtureWalls)
    ->Args({8, 6})
    ->Args({12, 8})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

// Any random wall, as a generator meets them: most are refused quickly.
void BM_SolverAnalyseAny(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::mt19937 rng(static_cast<std::uint32_t>(7 * w + h));
  std::vector<puzzle::Layout> walls;
  for (int i = 0; i < 64; ++i) walls.push_back(randomWall(rng, w, h));
  std::vector<double> ms(walls.size(), 0.0);
  std::vector<puzzle::Report> last(walls.size());
  int rounds = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < walls.size(); ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      last[i] = puzzle::analyse(walls[i]);
      ms[i] += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      benchmark::DoNotOptimize(last[i]);
    }
    ++rounds;
  }
  for (double& m : ms) m /= rounds;
  report(state, ms, last);
  int paintable = 0;
  for (const auto& r : last) paintable += r.paintable ? 1 : 0;
  state.counters["paintable"] = paintable;
}
BENCHMARK(BM_SolverAnalyseAny)->Args({4, 4})->Args({8, 6})->Args({12, 8})->Unit(benchmark::kMillisecond);

}  // namespace
