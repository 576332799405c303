// One playable 12 x 10 wall: a frame at rest, a frame during a slide, and MovePainter itself.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "board/KyBoderManager.h"
#include "board/Ky_Wall_Manager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "game/Game.h"

namespace {

struct WallRig {
  engine::Engine engine;
  Ky_Wall_Manager* wall = nullptr;
  static engine::EngineOptions options() {
    engine::Log::setEcho(false);
    engine::EngineOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / "hc-bench-wall";
    o.contentDir = HC_CONTENT_DIR;
    return o;
  }
  WallRig() : engine(options()) {
    game::install(engine);
    engine::GameObject* o = engine.world().instantiate("Walls/Test/Big12x10");
    wall = o->getComponent<Ky_Wall_Manager>();
    wall->prepare();
    wall->showPainter(false);
    engine.frame(1.f / 60.f);
  }
  KyBoderManager& board() { return *wall->board; }
};

void BM_WallFrameAtRest(benchmark::State& state) {
  WallRig rig;
  for (auto _ : state) rig.engine.frame(1.f / 60.f);
  state.counters["tiles"] = static_cast<double>(rig.board().tiles.size());
}
BENCHMARK(BM_WallFrameAtRest)->Unit(benchmark::kMicrosecond);

// Slides along the 12-tile bottom row and back, so every measured frame has a slide stepping
// and the turn running.
void BM_WallFrameDuringSlide(benchmark::State& state) {
  WallRig rig;
  auto& b = rig.board();
  bool right = true;
  for (auto _ : state) {
    if (!b.painterIsMovingNow) {
      state.PauseTiming();
      b.MovePainter(right ? KyBoderManager::RIGHT : KyBoderManager::LEFT);
      right = !right;
      state.ResumeTiming();
    }
    rig.engine.frame(1.f / 60.f);
  }
}
BENCHMARK(BM_WallFrameDuringSlide)->Unit(benchmark::kMicrosecond);

// MovePainter on the longest path of the wall: 11 tiles, the slide set up with its turn.
void BM_MovePainterLongestPath(benchmark::State& state) {
  WallRig rig;
  auto& b = rig.board();
  bool right = true;
  for (auto _ : state) {
    b.MovePainter(right ? KyBoderManager::RIGHT : KyBoderManager::LEFT);
    state.PauseTiming();
    right = !right;
    while (b.painterIsMovingNow) rig.engine.frame(1.f / 60.f);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MovePainterLongestPath)->Unit(benchmark::kMicrosecond);

}  // namespace
