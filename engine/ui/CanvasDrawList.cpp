/*
 * Rebuilds the flat list of UI items from scratch in each frame's Canvas phase. The canvas walk
 * supplies every graphic with its screen rectangle, group state and order; rebuild copies what
 * drawing needs, drops what would not be seen, then lets the overlays edit the result.
 */
#include "engine/ui/CanvasDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasWalk.h"

namespace engine {

CanvasDrawList::CanvasDrawList(Engine& engine) : engine_(engine) {
  hook_ = engine_.addFrameHook(FramePhase::Canvas, [this](float) { rebuild(); });
}

// The hook captures this, so it must go before the list does.
CanvasDrawList::~CanvasDrawList() { engine_.removeFrameHook(hook_); }

void CanvasDrawList::rebuild() {
  items_.clear();
  for (const CanvasEntry& e : walkCanvases(engine_.world())) {
    UiDrawItem item;
    item.object = e.object;
    item.rect = e.screenRect;
    item.color = e.graphic->color;
    // A graphic at 0.5 under groups that multiply to 0.5 is drawn at 0.25.
    item.color.w *= e.groups.alpha;
    item.sortingOrder = e.sortingOrder;
    if (item.color.w <= 0.f || item.rect.w <= 0.f || item.rect.h <= 0.f) continue;  // nothing to see
    if (const auto* image = dynamic_cast<const Image*>(e.graphic)) {
      item.kind = UiDrawKind::Image;
      item.sprite = image->sprite;
      item.fillMethod = image->fillMethod;
      item.fillOrigin = image->fillOrigin;
      item.fillAmount = image->fillMethod == FillMethod::None ? 1.f : std::clamp(image->fillAmount, 0.f, 1.f);
      if (item.fillAmount <= 0.f) continue;
    } else if (const auto* text = dynamic_cast<const Text*>(e.graphic)) {
      if (text->text.empty()) continue;
      item.kind = UiDrawKind::Text;
      item.text = text->text;
      item.font = text->font;
      item.alignment = text->alignment;
      // Size 40 at a scale of 1.5 gives 60; the absolute value keeps a mirrored object's size
      // positive.
      item.fontSize = text->fontSize * std::fabs(e.frame.scale.y);
    } else {
      continue;
    }
    items_.push_back(std::move(item));
  }
  // Overlays run last, in the order added, each seeing the changes of those before it.
  for (auto& [id, overlay] : overlays_) overlay(items_);
}

int CanvasDrawList::addOverlay(std::function<void(std::vector<UiDrawItem>&)> overlay) {
  overlays_.emplace_back(nextOverlay_, std::move(overlay));
  return nextOverlay_++;
}

void CanvasDrawList::removeOverlay(int id) {
  std::erase_if(overlays_, [id](const auto& o) { return o.first == id; });
}

}  // namespace engine
