#include "level/SafeFrame.h"

#include <algorithm>
#include <cmath>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec4.hpp>
#include <limits>

namespace level {
namespace {

constexpr float kNearest = 0.1f;  // points closer than this (or behind) are not framed

struct Extent {
  ViewBounds b;
  void add(const glm::mat4& view, glm::vec3 p) {
    const glm::vec3 c(view * glm::vec4(p, 1.f));
    if (c.z < kNearest) return;
    const glm::vec2 t(c.x / c.z, c.y / c.z);
    if (!b.valid) {
      b.min = b.max = t;
      b.valid = true;
    } else {
      b.min = glm::min(b.min, t);
      b.max = glm::max(b.max, t);
    }
  }
};

}  // namespace

ViewBounds viewBounds(const glm::mat4& view, const std::vector<HouseBox>& boxes) {
  Extent e;
  for (const HouseBox& box : boxes)
    for (int i = 0; i < 8; ++i)
      e.add(view, {(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                   (i & 4) ? box.max.z : box.min.z});
  return e.b;
}

ViewBounds spinBounds(const glm::mat4& view, glm::vec3 axis, const std::vector<HouseBox>& boxes) {
  constexpr int kSteps = 24;
  const float pi = 3.14159265f;
  // A polygon of kSteps sides drawn round a circle of radius r / cos(pi / kSteps) holds the circle.
  const float grow = 1.f / std::cos(pi / kSteps);
  Extent e;
  for (const HouseBox& box : boxes) {
    float r = 0.f;
    for (int i = 0; i < 4; ++i) {
      const glm::vec2 d((i & 1) ? box.max.x - axis.x : box.min.x - axis.x,
                        (i & 2) ? box.max.z - axis.z : box.min.z - axis.z);
      r = std::max(r, std::sqrt(d.x * d.x + d.y * d.y));
    }
    r *= grow;
    for (int k = 0; k < kSteps; ++k) {
      const float a = 2.f * pi * static_cast<float>(k) / kSteps;
      const float x = axis.x + r * std::cos(a), z = axis.z + r * std::sin(a);
      e.add(view, {x, box.min.y, z});
      e.add(view, {x, box.max.y, z});
    }
  }
  return e.b;
}

std::optional<float> horizonHeight(const glm::mat4& view) {
  // The camera's forward axis in the world is the third row of the view's rotation.
  const glm::vec3 forward(view[0][2], view[1][2], view[2][2]);
  const glm::vec2 flat(forward.x, forward.z);
  if (glm::dot(flat, flat) < 1e-8f) return std::nullopt;
  const glm::vec3 ahead = glm::vec3(view * glm::vec4(glm::normalize(glm::vec3(flat.x, 0.f, flat.y)), 0.f));
  if (ahead.z <= 1e-4f) return std::nullopt;
  return ahead.y / ahead.z;
}

std::optional<float> skyLineHeight(const glm::mat4& view, glm::vec3 groundCentre, glm::vec2 groundHalf) {
  const std::optional<float> horizon = horizonHeight(view);
  if (!horizon) return horizon;
  const glm::vec3 eye(glm::inverse(view)[3]);
  const glm::vec3 forward(view[0][2], view[1][2], view[2][2]);
  const glm::vec2 ahead = glm::normalize(glm::vec2(forward.x, forward.z));
  // How far ahead the camera's ground ends: the nearer of the two edges it heads for.
  float reach = std::numeric_limits<float>::max();
  const glm::vec2 from(eye.x - groundCentre.x, eye.z - groundCentre.z);
  for (int i = 0; i < 2; ++i) {
    if (std::abs(from[i]) > groundHalf[i]) return horizon;  // not over the ground
    if (std::abs(ahead[i]) > 1e-6f)
      reach = std::min(reach, ((ahead[i] > 0.f ? groundHalf[i] : -groundHalf[i]) - from[i]) / ahead[i]);
  }
  if (!(reach < std::numeric_limits<float>::max()) || eye.y <= groundCentre.y) return horizon;
  const glm::vec3 edge(eye.x + ahead.x * reach, groundCentre.y, eye.z + ahead.y * reach);
  const glm::vec3 seen(view * glm::vec4(edge, 1.f));
  if (seen.z <= 1e-4f) return horizon;
  return seen.y / seen.z;
}

LensFit fitLens(const ViewBounds& bounds, const engine::UiRect& free, glm::vec2 screen,
                float sceneFieldOfView, float maxFieldOfView, std::optional<HorizonLimit> horizon) {
  LensFit fit;
  fit.fieldOfView = sceneFieldOfView;
  if (!bounds.valid || screen.x <= 0.f || screen.y <= 0.f || free.w <= 0.f || free.h <= 0.f) return fit;
  const float aspect = screen.x / screen.y;
  // The free rectangle in normalised device coordinates (-1..1 across the screen).
  const glm::vec2 lo(2.f * free.x / screen.x - 1.f, 2.f * free.y / screen.y - 1.f);
  const glm::vec2 hi(2.f * (free.x + free.w) / screen.x - 1.f, 2.f * (free.y + free.h) / screen.y - 1.f);
  const glm::vec2 span = glm::max(bounds.max - bounds.min, glm::vec2(1e-6f));
  // f = 1 / tan(fov / 2) maps image-plane y to device y (x also divided by the aspect).
  float f = 1.f / std::tan(glm::radians(std::clamp(sceneFieldOfView, 1.f, 179.f)) * 0.5f);
  f = std::min(f, (hi.x - lo.x) * aspect / span.x);
  f = std::min(f, (hi.y - lo.y) / span.y);
  const glm::vec2 centre = (bounds.min + bounds.max) * 0.5f;
  // The horizon lands at the house's device height plus f times its rise over the house's middle.
  // Set down on the floor of the free part the house leaves the most sky above it, so the view
  // widens only as far as needed with the house there.
  const bool limited = horizon && horizon->imageY > bounds.min.y && horizon->highestNdcY > lo.y;
  if (limited) f = std::min(f, (horizon->highestNdcY - lo.y) / (horizon->imageY - bounds.min.y));
  f = std::max(f, 1.f / std::tan(glm::radians(std::clamp(maxFieldOfView, 1.f, 179.f)) * 0.5f));
  fit.fieldOfView = glm::degrees(2.f * std::atan(1.f / f));
  float middleY = (lo.y + hi.y) * 0.5f;
  if (limited && horizon->imageY > centre.y) {
    middleY = std::min(middleY, horizon->highestNdcY - f * (horizon->imageY - centre.y));
    middleY = std::max(middleY, lo.y + f * span.y * 0.5f);
  }
  fit.lensShift = {(lo.x + hi.x) * 0.5f - f * centre.x / aspect, middleY - f * centre.y};
  return fit;
}

engine::UiRect FreeRectEase::step(const engine::UiRect& target, float dt) {
  if (!started_) {
    from_ = to_ = now_ = target;
    started_ = true;
    t_ = 1.f;
    return now_;
  }
  if (!(target == to_)) {
    from_ = now_;
    to_ = target;
    t_ = 0.f;
  }
  t_ = std::min(1.f, t_ + std::max(dt, 0.f) / kSeconds);
  const float u = t_ * t_ * (3.f - 2.f * t_);
  auto mix = [u](float a, float b) { return a + (b - a) * u; };
  now_ = {mix(from_.x, to_.x), mix(from_.y, to_.y), mix(from_.w, to_.w), mix(from_.h, to_.h)};
  return now_;
}

}  // namespace level
