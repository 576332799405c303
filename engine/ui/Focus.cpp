/*
 * Keeps a ref to one button and moves it over the list that order() builds afresh from the buttons
 * pressable at that moment. Readers go through focused(), which tests the button again, so one
 * that was hidden or destroyed counts as no focus. Presses are sent to the event system as a
 * pointer going down and up at the button's centre, the same path a touch takes. visible_ is
 * separate from the focus: a pointer press hides the ring but leaves the button remembered, so the
 * next key carries on from there. The ring itself is added to the draw list as an overlay.
 */
#include "engine/ui/Focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Pressable.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
glm::vec2 centreOf(const Button& b) { return uiScreenRect(b.gameObject()).center(); }

// Screen y grows upwards, so Up is +1. Any key other than Up, Down and Left counts as Right.
glm::vec2 directionOf(Key arrow) {
  switch (arrow) {
    case Key::Up:
      return {0.f, 1.f};
    case Key::Down:
      return {0.f, -1.f};
    case Key::Left:
      return {-1.f, 0.f};
    default:
      return {1.f, 0.f};
  }
}
}  // namespace

Focus::Focus(Engine& engine) : engine_(engine) {
  engine_.service<EventSystem>();  // its hook first: a click and a key in one frame keep their order
  hook_ = engine_.addFrameHook(FramePhase::AfterInput, [this](float) { processInput(); });
  overlay_ = engine_.service<CanvasDrawList>().addOverlay(
      [this](std::vector<UiDrawItem>& items) { drawRing(items); });
}

Focus::~Focus() {
  engine_.removeFrameHook(hook_);
  if (auto* list = engine_.findService<CanvasDrawList>()) list->removeOverlay(overlay_);
}

// Sorts by height from the top, cuts that list into rows, then sorts each row from left to right.
// Both sorts are stable, so controls with equal centres keep the order pressableButtons gave them.
std::vector<Button*> Focus::order() const {
  std::vector<Button*> all = pressableButtons(engine_);
  std::stable_sort(all.begin(), all.end(),
                   [](Button* a, Button* b) { return centreOf(*a).y > centreOf(*b).y; });
  // Rows: controls whose centres lie within half the smaller height of the row's first.
  std::vector<Button*> out;
  for (std::size_t i = 0; i < all.size();) {
    const UiRect first = uiScreenRect(all[i]->gameObject());
    std::size_t j = i + 1;
    while (j < all.size()) {
      const UiRect r = uiScreenRect(all[j]->gameObject());
      // With heights 40 and 60 the limit is 20: centres at y 500 and 485 share a row, while 500
      // and 479 do not. Each control is measured against the row's first, not its neighbour, so a
      // slowly sloping line cannot grow into one endless row.
      if (std::fabs(first.center().y - r.center().y) > 0.5f * std::min(first.h, r.h)) break;
      ++j;
    }
    std::stable_sort(all.begin() + static_cast<long>(i), all.begin() + static_cast<long>(j),
                     [](Button* a, Button* b) { return centreOf(*a).x < centreOf(*b).x; });
    out.insert(out.end(), all.begin() + static_cast<long>(i), all.begin() + static_cast<long>(j));
    i = j;
  }
  return out;
}

bool Focus::pressable(Button* b) const {
  return b && !b->destroyed() && whyNotPressable(engine_.service<EventSystem>(), *b).empty();
}

// focused_ is not cleared when the button cannot be pressed, so the focus returns if the button
// becomes pressable again.
Button* Focus::focused() const {
  Button* b = focused_.get();
  return pressable(b) ? b : nullptr;
}

std::string Focus::focusedPath() const {
  Button* b = focused();
  return b ? b->gameObject().path() : std::string();
}

// Passing null still sets visible_, which lets processInput give the focus to the first control
// once there is one.
void Focus::focus(Button* button) {
  focused_ = button;
  visible_ = true;
}

void Focus::clear() {
  focused_ = nullptr;
  visible_ = false;
}

void Focus::next() {
  const auto all = order();
  if (all.empty()) return focus(nullptr);
  const auto it = std::find(all.begin(), all.end(), focused());
  // With no focus, find looks for null and reaches the end, so both no focus and the last control
  // lead to the front.
  focus(it == all.end() || it + 1 == all.end() ? all.front() : *(it + 1));
}

void Focus::previous() {
  const auto all = order();
  if (all.empty()) return focus(nullptr);
  const auto it = std::find(all.begin(), all.end(), focused());
  focus(it == all.end() || it == all.begin() ? all.back() : *(it - 1));
}

bool Focus::leaves(bool backwards) {
  const auto all = order();
  Button* at = focused();
  // With controls present but none focused this is false: the Tab then enters the list instead of
  // leaving it.
  const bool edge = all.empty() || (at && at == (backwards ? all.front() : all.back()));
  if (edge) clear();
  return edge;
}

void Focus::enter(bool backwards) {
  const auto all = order();
  if (!all.empty()) focus(backwards ? all.back() : all.front());
}

void Focus::move(Key arrow) {
  Button* from = focused();
  if (!from) return next();
  const glm::vec2 at = centreOf(*from), dir = directionOf(arrow);
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : order()) {
    if (b == from) continue;
    const glm::vec2 d = centreOf(*b) - at;
    const float along = d.x * dir.x + d.y * dir.y;
    // Controls behind, or level with the current one to within half a pixel, do not lie in that
    // direction.
    if (along <= 0.5f) continue;
    const float across = std::fabs(d.x * dir.y - d.y * dir.x);
    // Going right from (100, 100), a control at (200, 100) scores 100 + 0 = 100, and one at (150,
    // 140) scores 50 + 2 * 40 = 130, so the farther but straight one wins.
    const float score = along + 2.f * across;  // straight ahead before off to the side
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  // With nothing that way the focus stays put, but the ring is shown again if a pointer had hidden
  // it.
  focus(best ? best : from);
}

bool Focus::pressFocused() {
  Button* b = focused();
  if (!b) return false;
  visible_ = true;
  auto& events = engine_.service<EventSystem>();
  const glm::vec2 at = centreOf(*b);
  events.pointerDown(EventSystem::kKeyboardPointer, at);
  events.pointerUp(EventSystem::kKeyboardPointer, at);
  return true;
}

// The order matters: a pointer press hides the ring first, so a key in the same frame can show it
// again, and the check for a lost focus comes last, after any press that may have changed the
// screen.
void Focus::processInput() {
  Input& in = engine_.input();
  bool pointerPressed = in.getMouseButtonDown();
  for (const Touch& t : in.touches()) pointerPressed = pointerPressed || t.phase == TouchPhase::Began;
  if (pointerPressed) visible_ = false;

  if (in.getKeyDown(Key::Escape)) {
    // The first cancel control in reading order is pressed, and the loop stops there, since the
    // press may have destroyed the other buttons in the list.
    for (Button* b : order())
      if (b->cancel) {
        focused_ = b;
        pressFocused();
        in.consumeKey(Key::Escape);  // the layer is closed: the game's back key must not act too
        break;
      }
  }
  if (in.getKeyDown(Key::Tab)) next();
  if (in.getKeyDown(Key::BackTab)) previous();
  if (!arrowKeysTaken())
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right})
      if (in.getKeyDown(k)) move(k);
  if (!typing_ && (in.getKeyDown(Key::Enter) || in.getKeyDown(Key::Space))) {
    if (focused()) {
      pressFocused();
    } else if (Button* d = default_ ? default_() : nullptr; pressable(d)) {
      focused_ = d;
      pressFocused();
      visible_ = false;  // a shortcut, not a walk over the controls
    } else {
      next();
    }
  }
  // The focused control went away with its screen: the next screen's first control takes the
  // focus, as a dialog's first button does, unless the arrows belong to play now.
  if (visible_ && !focused() && !arrowKeysTaken()) {
    // Sets focused_ directly, as the ring is already showing.
    const auto all = order();
    if (!all.empty()) focused_ = all.front();
  }
}

std::vector<UiDrawItem> Focus::ringItems(const UiRect& r, float t, int sortingOrder) {
  std::vector<UiDrawItem> out;
  auto band = [&](float gap, float width, const glm::vec4& colour) {
    // For a rectangle at (100, 50) of 200 x 40 and t = 4, the inner band's outer edge is (96, 46)
    // of 208 x 48 and the outer band's is (92, 42) of 216 x 56. The left and right strips are
    // shortened by two widths so that they do not overlap the other two at the corners.
    const UiRect o{r.x - gap - width, r.y - gap - width, r.w + 2.f * (gap + width),
                   r.h + 2.f * (gap + width)};
    const UiRect sides[] = {{o.x, o.y, o.w, width},
                            {o.x, o.y + o.h - width, o.w, width},
                            {o.x, o.y + width, width, o.h - 2.f * width},
                            {o.x + o.w - width, o.y + width, width, o.h - 2.f * width}};
    for (const UiRect& s : sides) {
      UiDrawItem item;
      item.kind = UiDrawKind::Image;
      item.rect = s;
      item.color = colour;
      item.sortingOrder = sortingOrder;
      out.push_back(item);
    }
  };
  band(0.f, t, kRingInner);
  band(t, t, kRingOuter);
  return out;
}

void Focus::drawRing(std::vector<UiDrawItem>& items) const {
  if (!visible_) return;
  Button* b = focused();
  if (!b) return;
  const glm::vec2 screen = uiScreenSize();
  // A 1920 x 1080 screen gives 1080 / 120 = 9 pixels for each band; small screens keep at least 2.
  const float thickness = std::max(2.f, std::round(std::min(screen.x, screen.y) / 120.f));
  // One above the highest order in the list, and at least 1, so the ring's sorting order agrees
  // with its place at the end.
  int top = 0;
  for (const auto& i : items) top = std::max(top, i.sortingOrder);
  for (auto& item : ringItems(uiScreenRect(b->gameObject()), thickness, top + 1))
    items.push_back(std::move(item));
}

}  // namespace engine
