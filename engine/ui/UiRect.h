#pragma once
// A rectangle on the canvas or the screen: corner at the bottom-left, y up.
#include <algorithm>
#include <glm/vec2.hpp>

namespace engine {

struct UiRect {
  float x = 0.f, y = 0.f, w = 0.f, h = 0.f;

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + w, y + h}; }
  glm::vec2 size() const { return {w, h}; }
  glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  // Half-open, so a rectangle scaled to nothing (a screen popping in) catches no pointer.
  bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  bool operator==(const UiRect&) const = default;

  // From two corners in any order: a negative scale flips a rectangle, it never turns it inside out.
  static UiRect fromCorners(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 lo(std::min(a.x, b.x), std::min(a.y, b.y));
    const glm::vec2 hi(std::max(a.x, b.x), std::max(a.y, b.y));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
};

}  // namespace engine
