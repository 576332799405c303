#pragma once
// The walk over every live canvas in draw order, shared by drawing and pointer tests: canvases
// by sorting order (then creation), inside one the hierarchy depth first, parents before
// children, siblings in order. Later entries draw over earlier ones.
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class World;
class GameObject;
class Graphic;

struct CanvasEntry {
  Graphic* graphic = nullptr;
  GameObject* object = nullptr;
  UiFrame frame;
  UiRect screenRect;
  GroupState groups;
  int sortingOrder = 0;
};

// Active, enabled graphics under active, enabled root canvases.
std::vector<CanvasEntry> walkCanvases(const World& world);
// Active, enabled root canvases in draw order.
std::vector<Canvas*> rootCanvases(const World& world);

}  // namespace engine
