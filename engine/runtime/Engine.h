#pragma once
// The engine: one of each subsystem and the frame loop. The platform owns one and calls
// frame() with each step; game code reaches it through Engine::current().
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/runtime/Routines.h"

namespace engine {

class World;
class Resources;
class Prefs;
class SaveWriter;
class Automation;

struct EngineOptions {
  std::filesystem::path dataDir;     // where preferences and saves live; created when missing
  std::filesystem::path contentDir;  // the content folder
  std::uint64_t seed = 1;
  RuntimePlatform platform = RuntimePlatform::Desktop;
  int screenWidth = 1080;
  int screenHeight = 1920;
  float dpi = 0.f;
};

// Where later engine modules (tweens, render list, UI canvas) hook into the frame.
// BeforeInput: the platform's queued input (pendingInput) can still be changed, e.g. taken by
// an overlay that covers the game. AfterInput: the event system turns pointers into UI events. AfterRoutines:
// tweens advance. AfterLateUpdate: the world's render list is gathered. Canvas: the UI canvas is drawn.
// EndOfFrame: after onGUI, before deferred destroys and scene loads.
enum class FramePhase { BeforeInput, AfterInput, AfterRoutines, AfterLateUpdate, Canvas, EndOfFrame };

class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the running game uses: the last one made that still lives.
  static Engine& current();
  static Engine* currentOrNull();

  const EngineOptions& options() const { return options_; }
  const std::filesystem::path& dataDir() const { return options_.dataDir; }
  World& world() { return *world_; }
  Resources& resources() { return *resources_; }
  Prefs& prefs() { return *prefs_; }
  // The one writer of the files the game saves; committed at the end of each frame, before a
  // scene load and when the engine ends.
  SaveWriter& saves() { return *saves_; }
  Input& input() { return input_; }
  Time& time() { return time_; }
  Random& random() { return random_; }
  Routines& routines() { return routines_; }
  Automation& automation() { return *automation_; }

  // Input for the next frame; events queued before a frame are seen together by it.
  InputFrame& pendingInput() { return pendingInput_; }

  // One frame: input, starts and updates, routines, after-routine hooks (tweens), late updates,
  // drawing hooks, onGUI, end of frame, saves committed. dt is clamped to Time::kMaxDeltaTime.
  void frame(float dt);

  int addFrameHook(FramePhase phase, std::function<void(float dt)> hook);
  void removeFrameHook(int id);

  // An engine module (tweens, audio, UI canvas, render list), made on first use with T(Engine&)
  // and kept until the engine ends. Modules hook themselves into the frame in their constructor.
  template <class T>
  T& service() {
    const std::type_index key(typeid(T));
    for (auto& s : services_)
      if (s.first == key) return *static_cast<T*>(s.second.get());
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    services_.emplace_back(key, std::unique_ptr<void, void (*)(void*)>(
                                    made.release(), [](void* p) { delete static_cast<T*>(p); }));
    return ref;
  }
  template <class T>
  T* findService() {
    const std::type_index key(typeid(T));
    for (auto& s : services_)
      if (s.first == key) return static_cast<T*>(s.second.get());
    return nullptr;
  }

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  void runHooks(FramePhase phase, float dt);

  EngineOptions options_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<SaveWriter> saves_;  // before the stores that stage with it, which end first
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Automation> automation_;
  Input input_;
  InputFrame pendingInput_;
  Time time_;
  Random random_;
  Routines routines_;
  struct Hook {
    int id;
    FramePhase phase;
    std::function<void(float)> fn;
  };
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  std::vector<std::pair<std::type_index, std::unique_ptr<void, void (*)(void*)>>> services_;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace engine
