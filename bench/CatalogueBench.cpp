// The committed wall catalogue: the solver on each of its layouts (median and worst per layout),
// and the whole check CI runs over it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/Solver.h"
#include "tools/wallcheck/WallCheck.h"

namespace {

// Built once: every layout read back through the game's wall code.
const std::vector<wallcheck::Layout>& catalogue() {
  static const std::vector<wallcheck::Layout> layouts = [] {
    wallcheck::Checker checker{std::filesystem::path(HC_CONTENT_DIR)};
    return checker.loadAll();
  }();
  return layouts;
}

// range(0): 0 = what the check asks (no difficulty rating), 1 = the generator's full rating.
void BM_CatalogueSolverPerLayout(benchmark::State& state) {
  std::vector<const puzzle::Layout*> grids;
  for (const auto& l : catalogue())
    if (l.grid) grids.push_back(&*l.grid);
  if (grids.empty()) {
    state.SkipWithError("no catalogue layouts under " HC_CONTENT_DIR "/Walls");
    return;
  }
  puzzle::Options options = wallcheck::Checker::quickOptions();
  options.rateFirstMoves = state.range(0) == 1;
  std::vector<double> worst(grids.size(), 0.0), sum(grids.size(), 0.0);
  int rounds = 0, maxSwipes = 0, unknown = 0;
  std::size_t maxStates = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < grids.size(); ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      const puzzle::Report r = puzzle::analyse(*grids[i], options);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      benchmark::DoNotOptimize(r.fewestSwipes);
      worst[i] = std::max(worst[i], ms);
      sum[i] += ms;
      maxSwipes = std::max(maxSwipes, r.fewestSwipes.value_or(0));
      maxStates = std::max(maxStates, r.searchStates);
      unknown += r.swipesUnknown ? 1 : 0;
    }
    ++rounds;
  }
  std::vector<double> mean(grids.size());
  for (std::size_t i = 0; i < grids.size(); ++i) mean[i] = sum[i] / rounds;
  std::sort(mean.begin(), mean.end());
  state.counters["layouts"] = static_cast<double>(grids.size());
  state.counters["median_ms"] = mean[mean.size() / 2];
  state.counters["worst_ms"] = *std::max_element(worst.begin(), worst.end());
  state.counters["max_swipes"] = maxSwipes;
  state.counters["max_states"] = static_cast<double>(maxStates);
  state.counters["unknown"] = unknown / rounds;
}
BENCHMARK(BM_CatalogueSolverPerLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What `wallcheck content` does, less process start-up.
void BM_CatalogueWholeCheck(benchmark::State& state) {
  auto checker = std::make_unique<wallcheck::Checker>(std::filesystem::path(HC_CONTENT_DIR));
  int layouts = 0, problems = 0;
  for (auto _ : state) {
    const wallcheck::Result res = checker->run();
    layouts = res.layouts;
    problems = static_cast<int>(res.problems.size());
  }
  state.counters["layouts"] = layouts;
  state.counters["problems"] = problems;
}
BENCHMARK(BM_CatalogueWholeCheck)->Unit(benchmark::kMillisecond);

}  // namespace
