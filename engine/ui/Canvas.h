#pragma once
// The root of a piece of UI, and groups that fade or switch off whole branches of it.
#include <glm/vec2.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class GameObject;

// The screen as the input module reports it (the reference size when no engine runs).
glm::vec2 uiScreenSize();
// The part of the screen the UI is laid out in: the screen less the device's safe-area insets.
UiRect uiSafeRect();

// A screen-space canvas that scales with the screen. A Canvas below another Canvas is laid
// out like any other object and takes its parent's scale and order.
class Canvas : public Component {
 public:
  static void registerType(ComponentRegistry& r);
  glm::vec2 referenceResolution{1080.f, 1920.f};
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
  int sortingOrder = 0;             // higher draws over lower
  // Set, and the screen wider than tall: the canvas lays out against this size instead and its
  // layout is the landscape one (see LandscapeLayout). Zero keeps one layout for every screen.
  glm::vec2 landscapeReferenceResolution{0.f};
  // True: the scale that keeps the whole reference size on screen (the canvas only grows
  // beyond it), in place of the blend of matchWidthOrHeight.
  bool expand = false;

  // Canvas units to pixels: the width and height ratios blended in log space, so halving
  // one side and doubling the other at 0.5 keeps the scale at 1.
  static float scaleFor(glm::vec2 screen, glm::vec2 reference, float match);
  // The smaller of the two ratios: the reference fits the screen in both directions.
  static float expandScaleFor(glm::vec2 screen, glm::vec2 reference);
  // Whether the landscape layout is in use on a screen of that size.
  bool landscapeFor(glm::vec2 screen) const;
  bool landscape() const;
  // The reference size the layout uses now.
  glm::vec2 reference() const;
  float scaleFactor() const;
  // The whole canvas in canvas units (inside the safe area).
  glm::vec2 size() const;

  ~Canvas() override;
  // The module that turns pointers into clicks comes with the first canvas.
  void awake() override;

  // Every canvas that has woken and still lives, in any world: the UI passes look here rather
  // than through every object each frame.
  static const std::vector<Canvas*>& awakeCanvases();

 private:
  bool listed_ = false;
};

// The topmost Canvas on the object or above it (any state), or null.
Canvas* rootCanvasOf(const GameObject& object);

class CanvasGroup : public Component {
 public:
  static void registerType(ComponentRegistry& r);
  float alpha = 1.f;           // multiplies down the hierarchy
  bool interactable = true;    // false: no button below can be pressed
  bool blocksRaycasts = true;  // false: pointers pass through everything below
};

// What every enabled group on an object and above it says together.
struct GroupState {
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  GroupState with(const GameObject& object) const;  // this state, then the groups on one more object
};
GroupState groupStateOf(const GameObject& object);

}  // namespace engine
