// Building the largest house, choosing a drawn house, and whole frames of the gameplay scene.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderList.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/Game.h"
#include "game/KyGameManager.h"
#include "kit/KyKit.h"

namespace {

engine::EngineOptions options() {
  engine::Log::setEcho(false);
  engine::EngineOptions o;
  o.dataDir = std::filesystem::temp_directory_path() / "hc-bench-house";
  o.contentDir = HC_CONTENT_DIR;
  o.seed = 3;
  return o;
}

// The biggest house the catalogue can hold: 12 rows, 8 columns on every side.
void useLargestHouse() {
  UlmaroInternal::RemoteConfig c;
  c.game_settings.levels_from_launchcer =
      R"({"houses":[{"level":40,"walls":["Walls/12x8/1","Walls/12x8/2","Walls/12x8/3","Walls/12x8/filled/1"]}]})";
  KyKit::setRemoteConfig(c);
}

void BM_PrepareLargestHouse(benchmark::State& state) {
  engine::Engine eng(options());
  game::install(eng);
  useLargestHouse();
  eng.prefs().setInt("level", 40);
  eng.world().loadSceneNow("GameplayScene");
  eng.frame(1.f / 60.f);
  auto* gm = eng.world().findObjectOfType<KyGameManager>();
  for (auto _ : state) {
    gm->prepareHouse();
    state.PauseTiming();
    eng.world().destroy(gm->house->gameObject());
    eng.frame(1.f / 60.f);
    state.ResumeTiming();
  }
  KyKit::resetRemoteConfig();
}
BENCHMARK(BM_PrepareLargestHouse)->Unit(benchmark::kMillisecond);

void BM_GetHouseWallsWithADraw(benchmark::State& state) {
  engine::Engine eng(options());
  game::install(eng);
  auto& o = eng.world().createObject("gm");
  o.setActive(false);
  auto& gm = o.addComponent<KyGameManager>();
  gm.level = 40;
  engine::Log::clear();
  for (auto _ : state) {
    state.PauseTiming();
    for (const char* k : {"wall_1", "wall_2", "wall_3", "wall_4"}) eng.prefs().setString(k, "");
    state.ResumeTiming();
    benchmark::DoNotOptimize(gm.getHouseWalls());
  }
  engine::Log::clear();
}
BENCHMARK(BM_GetHouseWallsWithADraw)->Unit(benchmark::kMicrosecond);

// Whole frames of the gameplay scene on the largest house: at rest in play, and while the
// house turns to the next wall.
void BM_GameplayFrame(benchmark::State& state) {
  const bool turning = state.range(0) != 0;
  engine::Engine eng(options());
  game::install(eng);
  useLargestHouse();
  eng.prefs().setInt("level", 40);
  eng.world().loadSceneNow("GameplayScene");
  eng.frame(1.f / 60.f);
  auto* gm = eng.world().findObjectOfType<KyGameManager>();
  gm->onLevelStarted();
  for (int i = 0; i < 60; ++i) eng.frame(1.f / 60.f);
  // A turn lasts 0.65 s, 39 frames: start the next one as the last ends, as a wall change does.
  auto& tw = eng.service<engine::Tweens>();
  int frame = 0;
  std::size_t next = 1;
  const auto& list = eng.service<engine::RenderList>();
  double lookedAt = 0, changed = 0;
  for (auto _ : state) {
    if (turning && frame++ % 39 == 0) {
      Ky_Wall_Manager& w = *gm->house->walls[next];
      next = (next + 1) % gm->house->walls.size();
      tw.rotateLocalBy(*gm->cameraAncer, {0.f, -90.f, 0.f}, 0.65f).ease(engine::Ease::InOutCubic);
      const glm::vec3 s = w.board->transform().localScale();
      gm->scaleCamera({s.x, s.z}, 1, true, false);
      gm->scaleCurrentWall(w, true);
    }
    eng.frame(1.f / 60.f);
    lookedAt += static_cast<double>(list.lookedAtCount());
    changed += static_cast<double>(list.changedCount());
  }
  // Meshes the render list read and found changed, a frame.
  state.counters["lookedAt"] = benchmark::Counter(lookedAt, benchmark::Counter::kAvgIterations);
  state.counters["changed"] = benchmark::Counter(changed, benchmark::Counter::kAvgIterations);
  state.counters["meshes"] = static_cast<double>(list.items().size());
  state.counters["objects"] = static_cast<double>(eng.world().objects().size());
  const auto passes = eng.world().passSizes();
  state.counters["updated"] = static_cast<double>(passes.updates);
  KyKit::resetRemoteConfig();
}
BENCHMARK(BM_GameplayFrame)->Arg(0)->Arg(1)->ArgName("turning")->Unit(benchmark::kMicrosecond);

}  // namespace
