/*
 * Flattens the live UI into one back-to-front list of graphics. rootCanvases picks and orders the
 * canvases, and walkCanvases goes down each one, passing frame and group state from parent to
 * child. Entries hold raw pointers, so a list is good only while its objects live.
 */
#include "engine/ui/CanvasWalk.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {
void walk(GameObject& o, const UiFrame& frame, const GroupState& above, int order,
          std::vector<CanvasEntry>& out) {
  // An inactive object cuts off its whole branch, while a disabled graphic below drops only itself
  // and its children are still visited.
  if (!o.activeSelf() || o.destroyed()) return;
  const GroupState groups = above.with(o);
  for (const auto& c : o.components()) {
    auto* graphic = dynamic_cast<Graphic*>(c.get());
    if (!graphic || !graphic->enabled() || graphic->destroyed()) continue;
    out.push_back({graphic, &o, frame, frame.screenRect(), groups, order});
  }
  for (auto* child : o.transform().children())
    walk(child->gameObject(), uiChildFrame(frame, child->gameObject()), groups, order, out);
}
}  // namespace

std::vector<Canvas*> rootCanvases(const World& world) {
  std::vector<Canvas*> out;
  for (Canvas* canvas : Canvas::awakeCanvases()) {
    GameObject& o = canvas->gameObject();
    if (&o.world() != &world || o.destroyed() || !o.activeInHierarchy()) continue;
    // A nested canvas is reached from its root, so listing it here would enter its graphics twice.
    if (!canvas->isActiveAndEnabled() || o.getComponent<Canvas>() != canvas || rootCanvasOf(o) != canvas)
      continue;
    out.push_back(canvas);
  }
  // Object creation order first, as a walk over the world's objects would meet them.
  std::sort(out.begin(), out.end(),
            [](const Canvas* a, const Canvas* b) { return a->gameObject().id() < b->gameObject().id(); });
  // Stable, so equal orders keep the id order: ids 5, 6, 7 with orders 1, 0, 1 give 6, 5, 7.
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

std::vector<CanvasEntry> walkCanvases(const World& world) {
  std::vector<CanvasEntry> out;
  for (Canvas* canvas : rootCanvases(world)) {
    GameObject& root = canvas->gameObject();
    GroupState above;
    // walk starts at the canvas itself, so groups on its ancestors are gathered here.
    for (const Transform* t = root.transform().parent(); t; t = t->parent())
      above = above.with(t->gameObject());
    walk(root, uiFrameOf(root), above, canvas->sortingOrder, out);
  }
  return out;
}

}  // namespace engine
