#include "engine/runtime/Engine.h"

#include <algorithm>

#include "engine/automation/Automation.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/SaveWriter.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
Engine*& currentEngine() {
  static Engine* engine = nullptr;
  return engine;
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
  std::error_code ec;
  if (!options_.dataDir.empty()) std::filesystem::create_directories(options_.dataDir, ec);
  if (ec) Log::error("Cannot create the data folder " + options_.dataDir.string() + ": " + ec.message());
  resources_ = std::make_unique<Resources>(options_.contentDir);
  // What a crash in the middle of a save left behind, before anything reads the folder.
  if (!options_.dataDir.empty()) removeStaleTemporaries(options_.dataDir);
  saves_ = std::make_unique<SaveWriter>();
  prefs_ = std::make_unique<Prefs>(options_.dataDir / "prefs.json", *saves_);
  world_ = std::make_unique<World>(*resources_);
  automation_ = std::make_unique<Automation>();
  input_.setPlatform(options_.platform);
  input_.setScreen(options_.screenWidth, options_.screenHeight, options_.dpi);
  previous_ = currentEngine();
  currentEngine() = this;
}

Engine::~Engine() {
  // Components may reach for the engine while they are torn down.
  world_->clear();
  routines_.clear();
  // Modules go after the objects that used them, newest first.
  while (!services_.empty()) services_.pop_back();
  hooks_.clear();
  // Whatever the last frame, the teardown or a command after the last frame changed.
  saves_->commit();
  if (currentEngine() == this) currentEngine() = previous_;
}

Engine& Engine::current() { return *currentEngine(); }
Engine* Engine::currentOrNull() { return currentEngine(); }

int Engine::addFrameHook(FramePhase phase, std::function<void(float)> hook) {
  const int id = nextHookId_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void Engine::removeFrameHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
               hooks_.end());
}

void Engine::runHooks(FramePhase phase, float dt) {
  const auto hooks = hooks_;  // a hook may add or remove hooks
  for (const auto& h : hooks)
    if (h.phase == phase) h.fn(dt);
}

void Engine::frame(float dt) {
  if (!(dt >= 0.f)) dt = 0.f;  // also catches NaN
  dt = std::min(dt, Time::kMaxDeltaTime);
  time_.deltaTime = dt;
  time_.time += dt;
  ++time_.frameCount;

  runHooks(FramePhase::BeforeInput, dt);
  input_.beginFrame(pendingInput_);
  pendingInput_ = InputFrame{};
  runHooks(FramePhase::AfterInput, dt);

  world_->runStarts();
  world_->runUpdates();
  routines_.resume(time_.time);
  runHooks(FramePhase::AfterRoutines, dt);
  world_->runLateUpdates();
  runHooks(FramePhase::AfterLateUpdate, dt);
  runHooks(FramePhase::Canvas, dt);
  world_->runOnGUI();
  runHooks(FramePhase::EndOfFrame, dt);
  // The frame's saves reach the disk before a scene load starts, and what the load itself (or a
  // destroy) saved before the frame ends.
  saves_->commit();
  // Another copy of the game on this data folder may have got further: its progress is taken
  // in before the next scene reads it.
  if (world_->sceneChangePending()) saves_->catchUp();
  world_->endFrame();
  saves_->commit();
}

}  // namespace engine
