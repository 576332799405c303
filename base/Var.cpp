/*
 * Answers questions about platform, level and pointer from the current engine's input, preferences
 * and services. The saved level is a preference, while a replayed level is held in a per-engine
 * service and is gone after a relaunch. Stepping to the next level is plain arithmetic and needs
 * no engine.
 */
#include "base/Var.h"

#include <limits>

#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"

namespace {
engine::RuntimePlatform platform() { return engine::Engine::current().input().platform(); }

struct ReplayedLevel {
  explicit ReplayedLevel(engine::Engine&) {}
  int level = 0;
};
}  // namespace

bool Var::IsMobile() { return engine::isMobile(platform()); }

bool Var::IsAndroid() { return platform() == engine::RuntimePlatform::Android; }

bool Var::IsIos() { return platform() == engine::RuntimePlatform::IPhone; }

int Var::getLevel() { return engine::Engine::current().prefs().getInt(Pref::level, 1); }

void Var::setLevel(int level) { engine::Engine::current().prefs().setInt(Pref::level, level); }

int Var::getShownLevel() {
  const int replayed = engine::Engine::current().service<ReplayedLevel>().level;
  // A replay hides the saved level without overwriting it: saved 8 and replayed 3 shows 3, and
  // setting the replay to 0 shows 8 again.
  return replayed > 0 ? replayed : getLevel();
}

void Var::setReplayedLevel(int level) { engine::Engine::current().service<ReplayedLevel>().level = level; }

int Var::nextLevel(int level) { return level < std::numeric_limits<int>::max() ? level + 1 : level; }

bool Var::IsPointerOverUIObject() {
  auto& engine = engine::Engine::current();
  auto& events = engine.service<engine::EventSystem>();
  return !events.raycastAll(engine.input().mousePosition()).empty();
}
