#pragma once
// One cell of a wall's grid, the view of that cell of its board's state; the painter carries one
// too, for the cell it stands on.
#include "engine/scene/Component.h"

class Ky_Tile_Manager : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  int x_pos = 0;
  int z_pos = 0;
  bool isUsed = false;  // blocked by a fixture: never entered, never painted
  bool isPainted = false;
  bool isPainterStartTile = false;
};
