#pragma once
// The part of the screen a layer of UI leaves free for the world behind it: the rectangle of
// its object's RectTransform. The scene's camera framing fits what matters into the area of the
// active layer with the highest order (the one on top of the flow: menu, play, results).
#include <optional>

#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class World;

class ViewArea : public Component {
 public:
  static void registerType(ComponentRegistry& r);
  int order = 0;  // higher wins when several layers are active
};

// The screen rectangle, in pixels, of the winning active view area, if any.
std::optional<UiRect> freeViewRect(const World& world);

}  // namespace engine
