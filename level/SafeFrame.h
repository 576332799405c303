#pragma once
// Fits the house into the part of the screen the interface leaves free, without moving the
// camera: the view is widened (field of view) only when the house would not fit, and the image
// is shifted (an off-centre projection) so the house sits in the middle of the free part.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/ui/UiRect.h"
#include "level/HouseBounds.h"

namespace level {

// Bounds in the camera's image plane at depth 1 (x / z and y / z of camera space).
struct ViewBounds {
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};
  bool valid = false;
};

// The boxes as the camera with that view matrix (world to camera space) sees them now.
ViewBounds viewBounds(const glm::mat4& view, const std::vector<HouseBox>& boxes);
// What the camera can see of the boxes whatever the turn of the view about the vertical axis
// through `axis`: for the spin round the finished house, so the frame holds still while it turns.
ViewBounds spinBounds(const glm::mat4& view, glm::vec3 axis, const std::vector<HouseBox>& boxes);

struct LensFit {
  float fieldOfView = 16.f;  // vertical, degrees
  glm::vec2 lensShift{0.f};
};

// Where the sky starts straight ahead (the horizon, or the far edge of the ground below it), as
// an image-plane height (y / z); and the highest device height (-1 at the bottom of the screen,
// 1 at its top) it may be drawn at, so that a strip of sky stays above it.
struct HorizonLimit {
  float imageY = 0.f;
  float highestNdcY = 1.f;
};

// The horizon straight ahead of a camera with that view matrix (world to camera space); empty
// when the camera looks straight up or down.
std::optional<float> horizonHeight(const glm::mat4& view);
// Where the sky starts straight ahead, as an image-plane height: the far edge of a square ground
// of that centre and half size (in x and z), beyond which only sky and haze are seen, or the
// horizon when the camera is not over that ground. Empty when it looks straight up or down.
std::optional<float> skyLineHeight(const glm::mat4& view, glm::vec3 groundCentre, glm::vec2 groundHalf);

// The widest lens is kept within maxFieldOfView; the scene's own field of view is the narrowest.
// With a horizon limit the view also widens until the horizon is drawn no higher than it allows
// (a camera looking down from high up would otherwise fill the screen with ground).
LensFit fitLens(const ViewBounds& bounds, const engine::UiRect& free, glm::vec2 screen,
                float sceneFieldOfView, float maxFieldOfView = 60.f,
                std::optional<HorizonLimit> horizon = std::nullopt);

// Eases the free rectangle from one screen's to the next, so the house glides to its new place.
class FreeRectEase {
 public:
  static constexpr float kSeconds = 0.35f;
  engine::UiRect step(const engine::UiRect& target, float dt);

 private:
  engine::UiRect from_{}, to_{}, now_{};
  float t_ = 1.f;
  bool started_ = false;
};

}  // namespace level
