#include "base/Var.h"

#include <limits>

#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"

namespace {
engine::RuntimePlatform platform() { return engine::Engine::current().input().platform(); }
}  // namespace

bool Var::IsMobile() { return engine::isMobile(platform()); }

bool Var::IsAndroid() { return platform() == engine::RuntimePlatform::Android; }

bool Var::IsIos() { return platform() == engine::RuntimePlatform::IPhone; }

int Var::getLevel() { return engine::Engine::current().prefs().getInt(Pref::level, 1); }

void Var::setLevel(int level) { engine::Engine::current().prefs().setInt(Pref::level, level); }

int Var::nextLevel(int level) { return level < std::numeric_limits<int>::max() ? level + 1 : level; }

bool Var::IsPointerOverUIObject() {
  auto& engine = engine::Engine::current();
  auto& events = engine.service<engine::EventSystem>();
  return !events.raycastAll(engine.input().mousePosition()).empty();
}
