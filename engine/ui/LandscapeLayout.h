#pragma once
// A second placement of a RectTransform for the landscape layout of its canvas. The values
// the object was made with are its portrait placement; whenever the canvas switches layout
// (a resize, a rotation) the matching set is written into the RectTransform at once.
#include <glm/vec2.hpp>

#include "engine/scene/Component.h"

namespace engine {

class LandscapeLayout : public Component {
 public:
  static void registerType(ComponentRegistry& r);
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.f};
  glm::vec2 sizeDelta{100.f};
  // True for an object whose anchored x is animated (a button sliding in from the edge): the
  // layout leaves x to the animation and places only the rest.
  bool keepAnchoredX = false;

  void awake() override;
  void onEnable() override;
  void update() override;
  // Writes the placement for the canvas's layout now, if it is not the one applied.
  void refresh();
  bool landscapeApplied() const { return applied_ == 1; }

 private:
  struct Placement {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  Placement portrait_{};
  bool captured_ = false;
  int applied_ = 0;  // 0 portrait (as made), 1 landscape
};

}  // namespace engine
