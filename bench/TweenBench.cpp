// The tween module with 10,000 tweens running at once: half move objects, half drive floats
// through a getter and setter (as fades and fill amounts do). Endless yoyo keeps them running.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int kTweens = 10000;

std::filesystem::path benchDir() {
  auto d = std::filesystem::temp_directory_path() / "hc-bench-data";
  std::filesystem::create_directories(d);
  return d;
}

struct TweenScene {
  std::unique_ptr<engine::Engine> eng;
  std::vector<float> values = std::vector<float>(kTweens / 2, 0.f);

  TweenScene() {
    engine::Log::setEcho(false);
    engine::EngineOptions o;
    o.dataDir = benchDir();
    o.contentDir = ".";
    eng = std::make_unique<engine::Engine>(o);
    auto& tw = eng->service<engine::Tweens>();
    for (int i = 0; i < kTweens / 2; ++i) {
      auto& obj = eng->world().createObject("tile");
      const float d = 0.5f + 0.01f * static_cast<float>(i % 50);
      tw.moveLocal(obj, {static_cast<float>(i % 10), 1.f, static_cast<float>(i / 10)}, d)
          .ease(engine::Ease::InOutSine)
          .loops(-1, engine::LoopType::Yoyo);
      float* v = &values[static_cast<std::size_t>(i)];
      tw.floatTo(
            &obj, [v] { return *v; }, [v](float x) { *v = x; }, 1.f, d)
          .ease(engine::Ease::OutQuad)
          .loops(-1, engine::LoopType::Yoyo)
          .id(i % 4 + 1);
    }
  }
};

void report(benchmark::State& state, engine::Tweens& tw) {
  const int running = tw.count();
  if (running != kTweens) state.SkipWithError("tweens stopped running");
  state.counters["tweens"] = running;
  // Seconds per tween per frame.
  state.counters["per_tween"] = benchmark::Counter(
      kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The module's own step, one frame per iteration.
void BM_Tweens10kAdvance(benchmark::State& state) {
  TweenScene scene;
  auto& tw = scene.eng->service<engine::Tweens>();
  for (auto _ : state) {
    tw.advance(1.f / 60.f);
    benchmark::DoNotOptimize(scene.values.data());
  }
  report(state, tw);
}
BENCHMARK(BM_Tweens10kAdvance)->Unit(benchmark::kMicrosecond);

// A whole engine frame with the same tweens: 5,000 objects walked as well.
void BM_Tweens10kFrame(benchmark::State& state) {
  TweenScene scene;
  for (auto _ : state) {
    scene.eng->frame(1.f / 60.f);
    benchmark::DoNotOptimize(scene.values.data());
  }
  report(state, scene.eng->service<engine::Tweens>());
}
BENCHMARK(BM_Tweens10kFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
