/*
 * Reads and saves two display choices and recolours tiles to match. The choices live in the
 * current engine's preferences and are looked up on each call; with no engine the getters give
 * false and the setters do nothing. The colour functions measure luminance in linear light, move a
 * colour to a target there and convert back to sRGB, leaving alpha alone.
 */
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
  // The key's presence is tested, not just its value: a saved 0 is a choice and must override a
  // system wish for less motion.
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
glm::vec4 linearOf(const glm::vec4& c) { return {toLinear(c.x), toLinear(c.y), toLinear(c.z), c.w}; }
glm::vec4 srgbOf(const glm::vec4& l) { return {toSrgb(l.x), toSrgb(l.y), toSrgb(l.z), l.w}; }
float luminanceOfLinear(const glm::vec4& l) { return 0.2126f * l.x + 0.7152f * l.y + 0.0722f * l.z; }
// The colour brought to the luminance `want`, its hue kept: scaled towards black in linear
// light, or mixed towards white where scaling up would clip.
glm::vec4 atLuminance(const glm::vec4& c, float want) {
  glm::vec4 lin = linearOf(c);
  const float l = luminanceOfLinear(lin);
  // Black has no hue to keep and would divide by zero below, so it becomes a grey of the wanted
  // luminance.
  if (l <= 0.f) return srgbOf({want, want, want, c.w});
  const float k = want / l;
  if (want <= l || std::max({lin.x, lin.y, lin.z}) * k <= 1.f)
    return srgbOf({lin.x * k, lin.y * k, lin.z * k, c.w});
  // Reached only when want > l. The luminance weights sum to 1, so mixing towards white moves
  // luminance linearly: from l = 0.5 to want = 0.92, t is 0.42 / 0.5 = 0.84.
  const float t = (want - l) / (1.f - l);
  return srgbOf({lin.x + (1.f - lin.x) * t, lin.y + (1.f - lin.y) * t, lin.z + (1.f - lin.z) * t, c.w});
}
}  // namespace

float relativeLuminance(const glm::vec4& c) {
  return 0.2126f * toLinear(c.x) + 0.7152f * toLinear(c.y) + 0.0722f * toLinear(c.z);
}

glm::vec4 shownPaint(const glm::vec4& paint) { return shownPaint(paint, highContrast()); }

glm::vec4 shownPaint(const glm::vec4& paint, bool high) {
  // Paint already dark enough keeps its exact colour; this only ever darkens, as shownBare only
  // lightens.
  if (!high || relativeLuminance(paint) <= kPaintLuminance) return paint;
  return atLuminance(paint, kPaintLuminance);
}

glm::vec4 shownBare(const glm::vec4& colour, bool high) {
  if (!high || relativeLuminance(colour) >= kBareLuminance) return colour;
  return atLuminance(colour, kBareLuminance);
}

glm::vec4 shownFixture(const glm::vec4& colour, bool high) {
  if (!high) return colour;
  const float l = std::clamp(relativeLuminance(colour), 0.f, 1.f);
  // Black lands on 0.165, a mid colour of 0.5 on 0.195 and white on 0.225, so fixtures keep their
  // order of brightness.
  return atLuminance(colour, kFixtureLow + (kFixtureHigh - kFixtureLow) * l);
}

}  // namespace accessibility
