#pragma once
// Easing curves: the fraction u = elapsed / duration in, the eased fraction out.
namespace engine {

enum class Ease { Linear, InSine, InOutSine, OutQuad, InOutCubic, OutElastic };

// The overshoot a named OutElastic gets when no amplitude is given.
inline constexpr float kElasticAmplitude = 1.70158f;

// Exactly 0 at u <= 0 and exactly 1 at u >= 1, so a tween lands on its end value.
// Only OutElastic reads the other arguments: duration in seconds, amplitude (below 1 counts
// as 1), period in seconds (0 means 0.3 x duration).
float ease(Ease e, float u, float duration = 1.f, float amplitude = kElasticAmplitude, float period = 0.f);

const char* easeName(Ease e);

}  // namespace engine
