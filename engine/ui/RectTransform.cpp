/*
 * Turns anchors, pivots and offsets into rectangles by climbing from an object to its topmost
 * canvas and composing frames back down. Layout stays in unscaled canvas units, while scales
 * gather in each frame's map to pixels. No result is cached, so each query sees the current values
 * and costs a walk up the parents.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiRect RectTransform::place(const UiRect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                            glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
  // Parent 400 by 200 at the origin, both anchors and pivot 0.5, position (10, 0), sizeDelta (100,
  // 50): lo and hi are (200, 100), the pivot lands at (210, 100) and the corner at (160, 75).
  const glm::vec2 lo = parent.min() + anchorMin * parent.size();
  const glm::vec2 hi = parent.min() + anchorMax * parent.size();
  const glm::vec2 size = (hi - lo) + sizeDelta;
  const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
  const glm::vec2 corner = pivotAt - size * pivot;
  return {corner.x, corner.y, size.x, size.y};
}

void RectTransform::stretch(glm::vec2 minMargin, glm::vec2 maxMargin) {
  anchorMin = glm::vec2(0.f);
  anchorMax = glm::vec2(1.f);
  // Solves place() backwards for the current pivot, so set the pivot first. Margins 10 and 30 in a
  // width of 400 with pivot 0.5 give sizeDelta -40 and position -10: the pivot is at 190, the
  // edges at 10 and 370.
  sizeDelta = -(minMargin + maxMargin);
  anchoredPosition = minMargin - (minMargin + maxMargin) * pivot;
}

namespace {
UiFrame canvasFrame(const Canvas& canvas) {
  const float f = canvas.scaleFactor();
  UiFrame frame;
  const UiRect safe = uiSafeRect();
  frame.layout = {0.f, 0.f, safe.w / f, safe.h / f};
  frame.scale = glm::vec2(f);
  // Layout starts at zero, so this offset alone moves the canvas to the safe area's corner.
  frame.offset = safe.min();
  frame.canvasScale = f;
  return frame;
}

UiFrame screenFrame() {
  UiFrame frame;
  const glm::vec2 size = uiScreenSize();
  frame.layout = {0.f, 0.f, size.x, size.y};
  return frame;
}
}  // namespace

UiFrame uiChildFrame(const UiFrame& parent, const GameObject& child) {
  const auto* rt = child.getComponent<RectTransform>();
  if (!rt) return parent;
  UiFrame frame = parent;
  UiRect within = parent.layout;
  const auto* edge = child.getComponent<ScreenEdgeAnchor>();
  // The insets are divided by this scale below, so zero must stay out; a flipped parent would have
  // its edges swapped.
  if (edge && parent.scale.x > 0.f && parent.scale.y > 0.f) {
    // The parent's rectangle, grown to the screen's edges wherever it reaches them through the safe area.
    const UiRect safe = uiSafeRect();
    const UiRect onScreen = parent.screenRect();
    const glm::vec2 screen = uiScreenSize();
    glm::vec2 lo = within.min(), hi = within.max();
    // Pixels become layout units: a 60 pixel inset at scale 2 moves the edge out by 30. The half
    // pixel tolerance absorbs rounding.
    if (edge->horizontal && std::abs(onScreen.x - safe.x) < 0.5f) lo.x -= safe.x / parent.scale.x;
    if (edge->vertical && std::abs(onScreen.y - safe.y) < 0.5f) lo.y -= safe.y / parent.scale.y;
    if (edge->horizontal && std::abs(onScreen.x + onScreen.w - (safe.x + safe.w)) < 0.5f)
      hi.x += (screen.x - safe.x - safe.w) / parent.scale.x;
    if (edge->vertical && std::abs(onScreen.y + onScreen.h - (safe.y + safe.h)) < 0.5f)
      hi.y += (screen.y - safe.y - safe.h) / parent.scale.y;
    within = UiRect::fromCorners(lo, hi);
  }
  frame.layout = rt->placeIn(within);
  const glm::vec2 pivotAt = frame.layout.min() + frame.layout.size() * rt->pivot;
  const glm::vec2 s(child.transform().localScale());
  // q -> parent(pivot + s * (q - pivot))
  frame.scale = parent.scale * s;
  // Keeps the pivot fixed: with pivot 100, s 0.5, parent scale 2 and no parent offset, scale is 1
  // and offset 100, so 100 still maps to 200.
  frame.offset = parent.scale * (pivotAt * (glm::vec2(1.f) - s)) + parent.offset;
  return frame;
}

UiFrame uiFrameOf(const GameObject& object) {
  std::vector<const GameObject*> chain;  // the object first, its root last
  for (const Transform* t = &object.transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
  std::size_t top = chain.size();  // index of the root canvas in the chain, if any
  // No early exit: the last match is the one nearest the root, so nested canvases do not start a
  // new frame.
  for (std::size_t i = 0; i < chain.size(); ++i)
    if (chain[i]->getComponent<Canvas>()) top = i;
  UiFrame frame;
  std::size_t next;
  if (top < chain.size()) {
    frame = canvasFrame(*chain[top]->getComponent<Canvas>());
    // The loop decrements before use, so the canvas's own RectTransform and scale are not applied.
    next = top;  // objects below the canvas
  } else {
    frame = screenFrame();
    next = chain.size();
  }
  while (next-- > 0) frame = uiChildFrame(frame, *chain[next]);
  return frame;
}

UiRect uiScreenRect(const GameObject& object) { return uiFrameOf(object).screenRect(); }

UiRect RectTransform::rect() const { return uiFrameOf(gameObject()).layout; }

UiRect RectTransform::canvasRect() const {
  const UiFrame frame = uiFrameOf(gameObject());
  // Still measured from the screen's corner: with a safe area 100 pixels up and a factor of 2, the
  // canvas's bottom is at y 50.
  const UiRect s = frame.screenRect();
  const float k = frame.canvasScale;
  return {s.x / k, s.y / k, s.w / k, s.h / k};
}

UiRect RectTransform::screenRect() const { return uiFrameOf(gameObject()).screenRect(); }

void RectTransform::registerType(ComponentRegistry& r) {
  r.add<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

void ScreenEdgeAnchor::registerType(ComponentRegistry& r) {
  r.add<ScreenEdgeAnchor>("ScreenEdgeAnchor")
      .field("horizontal", &ScreenEdgeAnchor::horizontal)
      .field("vertical", &ScreenEdgeAnchor::vertical);
}

}  // namespace engine
