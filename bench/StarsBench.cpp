// The stars file at a level's end: encoding every level's best, from a few thousand levels to a
// file at its limit. The time must grow with the number of levels, not with its square.
#include <benchmark/benchmark.h>

#include <map>

#include "level/StarsStore.h"

namespace {

void BM_StarsEncode(benchmark::State& state) {
  std::map<int, int> best;
  for (int level = 1; level <= state.range(0); ++level) best[level] = 1 + level % 3;
  for (auto _ : state) benchmark::DoNotOptimize(level::StarsStore::encode(best).size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StarsEncode)->Arg(20'000)->Arg(40'000)->Arg(80'000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_StarsDecode(benchmark::State& state) {
  std::map<int, int> best;
  for (int level = 1; level <= state.range(0); ++level) best[level] = 1 + level % 3;
  const std::string text = level::StarsStore::encode(best);
  for (auto _ : state) benchmark::DoNotOptimize(level::StarsStore::decode(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StarsDecode)->Arg(20'000)->Arg(40'000)->Arg(80'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
