#include "engine/ui/LandscapeLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LandscapeLayout::awake() {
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
  if (!rt || !captured_ || !canvas) return;
  const int want = canvas->landscape() ? 1 : 0;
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

}  // namespace engine
