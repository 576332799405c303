// The preference store with a large file: loading one of 50,000 keys (close to the 1 MB a
// preference file may have), and the five changes a level's end makes, committed as a frame
// ends. Both must stay in proportion to the file's size, not to its square.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SaveWriter.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"

namespace {

std::filesystem::path prefsDir(int keys) {
  auto d = std::filesystem::temp_directory_path() / ("hc-bench-prefs-" + std::to_string(keys));
  std::filesystem::create_directories(d);
  const auto file = d / "prefs.json";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "{";
  for (int i = 0; i < keys; ++i) out << (i ? "," : "") << "\"k" << i << "\":" << i;
  out << "}";
  return d;
}

void BM_PrefsLoad(benchmark::State& state) {
  engine::Log::setEcho(false);
  const int keys = static_cast<int>(state.range(0));
  const auto dir = prefsDir(keys);
  for (auto _ : state) {
    engine::Prefs prefs(dir / "prefs.json");
    benchmark::DoNotOptimize(prefs.getInt("k1"));
  }
  state.SetComplexityN(keys);
}
BENCHMARK(BM_PrefsLoad)->Arg(12500)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_PrefsLevelEnd(benchmark::State& state) {
  engine::Log::setEcho(false);
  const int keys = static_cast<int>(state.range(0));
  engine::EngineOptions o;
  o.dataDir = prefsDir(keys);
  o.contentDir = ".";
  engine::Engine eng(o);
  int level = 1;
  for (auto _ : state) {
    auto& prefs = eng.prefs();
    for (const char* k : {"wall_1", "wall_2", "wall_3", "wall_4"}) prefs.setString(k, "");
    prefs.setInt("level", ++level);
    eng.saves().commit();
  }
  state.SetComplexityN(keys);
}
BENCHMARK(BM_PrefsLevelEnd)->Arg(12500)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
