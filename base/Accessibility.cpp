#include "base/Accessibility.h"

#include <algorithm>
#include <cmath>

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

namespace {
float toLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float toSrgb(float l) {
  l = std::clamp(l, 0.f, 1.f);
  return l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1.f / 2.4f) - 0.055f;
}
glm::vec4 scaledLinear(const glm::vec4& c, float k) {
  return {toSrgb(toLinear(c.x) * k), toSrgb(toLinear(c.y) * k), toSrgb(toLinear(c.z) * k), c.w};
}
}  // namespace

float relativeLuminance(const glm::vec4& c) {
  return 0.2126f * toLinear(c.x) + 0.7152f * toLinear(c.y) + 0.0722f * toLinear(c.z);
}

glm::vec4 shownPaint(const glm::vec4& paint) { return shownPaint(paint, highContrast()); }

glm::vec4 shownPaint(const glm::vec4& paint, bool high) {
  const float l = relativeLuminance(paint);
  if (!high || l <= kPaintLuminance) return paint;
  return scaledLinear(paint, kPaintLuminance / l);
}

glm::vec4 shownFixture(const glm::vec4& colour, bool high) {
  if (!high) return colour;
  const float l = relativeLuminance(colour);
  const float target =
      kFixtureLuminanceLow + (kFixtureLuminanceHigh - kFixtureLuminanceLow) * std::min(l, 1.f);
  if (l <= 1e-4f) {
    const float grey = toSrgb(target);
    return {grey, grey, grey, colour.w};
  }
  return scaledLinear(colour, target / l);
}

}  // namespace accessibility
