#pragma once
// Where a piece of UI sits: a rectangle placed by anchors in its parent's rectangle, the
// canvas's at the top. The object's Transform scale (x, y) applies about the pivot, and to
// everything below it, so a press can shrink a button and a screen can pop in.
#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class GameObject;

// How one object's UI space maps to the screen: its rectangle in canvas units before any
// scale, and the map from those units to screen pixels, with every scale above it folded in.
struct UiFrame {
  UiRect layout;
  glm::vec2 scale{1.f};
  glm::vec2 offset{0.f};
  float canvasScale = 1.f;  // canvas units to pixels of the canvas it lies on

  glm::vec2 toScreen(glm::vec2 p) const { return scale * p + offset; }
  UiRect screenRect() const { return UiRect::fromCorners(toScreen(layout.min()), toScreen(layout.max())); }
};

class RectTransform : public Component {
 public:
  static void registerType(ComponentRegistry& r);
  glm::vec2 anchorMin{0.5f};  // 0..1 of the parent's rectangle
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};            // 0..1 of this rectangle
  glm::vec2 anchoredPosition{0.f};  // pivot from the anchors' reference point, canvas units
  glm::vec2 sizeDelta{100.f};       // size beyond the distance between the anchors

  // The rectangle these values give inside a parent rectangle (canvas units).
  static UiRect place(const UiRect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                      glm::vec2 anchoredPosition, glm::vec2 sizeDelta);
  UiRect placeIn(const UiRect& parent) const {
    return place(parent, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
  }

  // Fills the parent, inset by the margins (left, bottom) and (right, top).
  void stretch(glm::vec2 minMargin = glm::vec2(0.f), glm::vec2 maxMargin = glm::vec2(0.f));

  // Canvas units without any scale (the layout), canvas units with every scale, screen pixels.
  UiRect rect() const;
  UiRect canvasRect() const;
  UiRect screenRect() const;
};

// On an object whose anchors should refer to the screen's own edges rather than the safe area
// its canvas keeps (a notch, a home bar): a control that slides in from beyond an edge must be
// wholly out of view at its out position, however wide the device's inset there.
// Each axis can be left to the safe area: a control that slides sideways keeps its height
// inside it.
class ScreenEdgeAnchor : public Component {
 public:
  static void registerType(ComponentRegistry& r);
  bool horizontal = true;  // the left and right edges reach the screen's
  bool vertical = true;    // the bottom and top edges reach the screen's
};

// The frame of an object: under the topmost Canvas above it (or on it); with no canvas the
// screen stands in at one unit per pixel. Objects without a RectTransform fill their parent.
UiFrame uiFrameOf(const GameObject& object);
// A child's frame from its parent's; the walk the canvas does from the root down.
UiFrame uiChildFrame(const UiFrame& parent, const GameObject& child);
// The screen rectangle of any UI object, in pixels.
UiRect uiScreenRect(const GameObject& object);

}  // namespace engine
