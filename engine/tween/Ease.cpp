/*
 * Maps an elapsed fraction to an eased one through closed-form curves, with the two ends settled
 * before a curve is chosen.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {
constexpr double kPi = 3.14159265358979323846;

// A sine that decays around 1, with s shifting its phase so the curve starts at 0: with a = 1, s =
// p / 4 and u = 0 gives sin(-pi / 2) + 1 = 0.
double outElastic(double u, double duration, double a, double p) {
  if (p <= 0.0) p = 0.3 * duration;
  if (p <= 0.0) return 1.0;  // no duration: nothing to swing
  double s;
  // Below 1, the 1 / a in the other branch would leave the range asin accepts.
  if (a < 1.0) {
    a = 1.0;
    s = p / 4.0;
  } else {
    s = p / (2.0 * kPi) * std::asin(1.0 / a);
  }
  return a * std::exp2(-10.0 * u) * std::sin((u * duration - s) * (2.0 * kPi) / p) + 1.0;
}
}  // namespace

float ease(Ease e, float uf, float duration, float amplitude, float period) {
  if (!(uf > 0.f)) return 0.f;  // also NaN
  if (uf >= 1.f) return 1.f;
  // Double inside: an elastic end swings many times per second and float sin drifts.
  const double u = uf;
  switch (e) {
    case Ease::Linear:
      return uf;
    case Ease::InSine:
      return static_cast<float>(1.0 - std::cos(u * kPi / 2.0));
    case Ease::InOutSine:
      return static_cast<float>(-(std::cos(kPi * u) - 1.0) / 2.0);
    case Ease::OutQuad:
      return static_cast<float>(-u * (u - 2.0));
    case Ease::InOutCubic: {
      const double v = 2.0 * u;
      // Two mirrored halves meeting at 0.5: u = 0.25 gives 0.5 cubed / 2 = 0.0625, and u = 0.75
      // gives (-0.125 + 2) / 2 = 0.9375.
      if (v < 1.0) return static_cast<float>(v * v * v / 2.0);
      const double w = v - 2.0;
      return static_cast<float>((w * w * w + 2.0) / 2.0);
    }
    case Ease::OutElastic:
      return static_cast<float>(outElastic(u, duration, amplitude, period));
  }
  return uf;
}

const char* easeName(Ease e) {
  switch (e) {
    case Ease::Linear:
      return "Linear";
    case Ease::InSine:
      return "InSine";
    case Ease::InOutSine:
      return "InOutSine";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutCubic:
      return "InOutCubic";
    case Ease::OutElastic:
      return "OutElastic";
  }
  return "?";
}

}  // namespace engine
