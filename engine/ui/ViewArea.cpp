/*
 * Finds the active ViewArea with the highest order and gives its object's rectangle on the screen,
 * or nothing when none is active.
 */
#include "engine/ui/ViewArea.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<UiRect> freeViewRect(const World& world) {
  const ViewArea* best = nullptr;
  // On equal orders the first one found stays.
  for (const ViewArea* a : world.findObjectsOfType<ViewArea>())
    if (a->isActiveAndEnabled() && (!best || a->order > best->order)) best = a;
  if (!best) return std::nullopt;
  return uiScreenRect(best->gameObject());
}

void ViewArea::registerType(ComponentRegistry& r) {
  r.add<ViewArea>("ViewArea").field("order", &ViewArea::order);
}

}  // namespace engine
