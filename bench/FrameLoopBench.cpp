// The engine's frame loop over many objects with transforms.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"

namespace {

// Turns a little every frame and reads its world position, as a tile tween or painter would.
struct Spinner : engine::Component {
  float sum = 0.f;
  void update() override {
    transform().rotateLocal({0.f, 1.f, 0.f});
    sum += transform().position().x;
  }
};

std::filesystem::path benchDir() {
  auto d = std::filesystem::temp_directory_path() / "hc-bench-data";
  std::filesystem::create_directories(d);
  return d;
}

// 10,000 objects: 100 parents of 99 children each; every object has a transform, half of them
// a component that updates.
void BM_FrameLoop10kObjects(benchmark::State& state) {
  engine::Log::setEcho(false);
  engine::EngineOptions o;
  o.dataDir = benchDir();
  o.contentDir = ".";
  engine::Engine eng(o);
  for (int p = 0; p < 100; ++p) {
    auto& parent = eng.world().createObject("wall");
    parent.transform().setLocalPosition({float(p), 0.f, 0.f});
    for (int c = 0; c < 99; ++c) {
      auto& tile = eng.world().createObject("tile", &parent);
      tile.transform().setLocalPosition({float(c % 10), 0.f, float(c / 10)});
      if (c % 2 == 0) tile.addComponent<Spinner>();
    }
    parent.addComponent<Spinner>();
  }
  for (auto _ : state) eng.frame(1.f / 60.f);
  state.counters["objects"] = static_cast<double>(eng.world().objects().size());
}
BENCHMARK(BM_FrameLoop10kObjects)->Unit(benchmark::kMicrosecond);

// The same 10,000 objects at rest: no component has anything to do. The cost of walking them.
void BM_FrameLoop10kIdleObjects(benchmark::State& state) {
  engine::Log::setEcho(false);
  engine::EngineOptions o;
  o.dataDir = benchDir();
  o.contentDir = ".";
  engine::Engine eng(o);
  struct Idle : engine::Component {};
  for (int i = 0; i < 10000; ++i) eng.world().createObject("o").addComponent<Idle>();
  for (auto _ : state) eng.frame(1.f / 60.f);
}
BENCHMARK(BM_FrameLoop10kIdleObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
