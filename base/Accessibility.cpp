#include "base/Accessibility.h"

#include "base/Var.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"

namespace accessibility {
namespace {
// What the system wishes, per engine: a test's fresh engine starts without the last one's.
struct SystemWish {
  explicit SystemWish(engine::Engine&) {}
  bool reducedMotion = false;
};

engine::Engine* engineOrNull() { return engine::Engine::currentOrNull(); }
}  // namespace

bool reducedMotion() {
  engine::Engine* e = engineOrNull();
  if (!e) return false;
  if (e->prefs().hasKey(Var::Pref::reduced_motion)) return e->prefs().getInt(Var::Pref::reduced_motion) != 0;
  return e->service<SystemWish>().reducedMotion;
}

void setReducedMotion(bool on) {
  if (engine::Engine* e = engineOrNull()) e->prefs().setInt(Var::Pref::reduced_motion, on ? 1 : 0);
}

void setSystemPrefersReducedMotion(bool on) {
  if (engine::Engine* e = engineOrNull()) e->service<SystemWish>().reducedMotion = on;
}

bool systemPrefersReducedMotion() {
  engine::Engine* e = engineOrNull();
  return e && e->service<SystemWish>().reducedMotion;
}

bool highContrast() {
  engine::Engine* e = engineOrNull();
  return e && e->prefs().getInt(Var::Pref::high_contrast) != 0;
}

void setHighContrast(bool on) {
  if (engine::Engine* e = engineOrNull()) e->prefs().setInt(Var::Pref::high_contrast, on ? 1 : 0);
}

}  // namespace accessibility
