#pragma once
// The footprint of a fixture on a wall (a window, a door, the painter's start marker), in cells.
#include "engine/scene/Component.h"

class KyHomeObject : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  int size_x = 1;  // cells along x
  int size_y = 1;  // cells along z
};
