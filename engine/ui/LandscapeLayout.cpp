/*
 * Switches a RectTransform between two placements as its root canvas changes layout. awake saves
 * the portrait values, and refresh, run on awake, enable and every update, writes a set only when
 * the wanted layout differs from applied_.
 */
#include "engine/ui/LandscapeLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LandscapeLayout::awake() {
  // Captured once only; a second capture could save landscape values as portrait.
  if (auto* rt = gameObject().getComponent<RectTransform>(); rt && !captured_) {
    portrait_ = {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta};
    captured_ = true;
  }
  refresh();
}

void LandscapeLayout::onEnable() { refresh(); }

void LandscapeLayout::update() { refresh(); }

void LandscapeLayout::refresh() {
  auto* rt = gameObject().getComponent<RectTransform>();
  const Canvas* canvas = rootCanvasOf(gameObject());
  // applied_ is left alone here, so a later update tries again once a canvas is found.
  if (!rt || !captured_ || !canvas) return;
  const int want = canvas->landscape() ? 1 : 0;
  // Between switches nothing is written, so changes made by other code stay.
  if (want == applied_) return;
  applied_ = want;
  const Placement p = want ? Placement{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta} : portrait_;
  rt->anchorMin = p.anchorMin;
  rt->anchorMax = p.anchorMax;
  rt->pivot = p.pivot;
  rt->sizeDelta = p.sizeDelta;
  if (!keepAnchoredX) rt->anchoredPosition.x = p.anchoredPosition.x;
  rt->anchoredPosition.y = p.anchoredPosition.y;
}

void LandscapeLayout::registerType(ComponentRegistry& r) {
  r.add<LandscapeLayout>("LandscapeLayout")
      .field("anchorMin", &LandscapeLayout::anchorMin)
      .field("anchorMax", &LandscapeLayout::anchorMax)
      .field("pivot", &LandscapeLayout::pivot)
      .field("anchoredPosition", &LandscapeLayout::anchoredPosition)
      .field("sizeDelta", &LandscapeLayout::sizeDelta)
      .field("keepAnchoredX", &LandscapeLayout::keepAnchoredX);
}

}  // namespace engine
