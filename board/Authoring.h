#pragma once
// Markers that wall layouts carry from the content editor: the board's whole size, the corner
// the fixtures are snapped to, the far corner. The game reads their fields and does nothing with
// them; wallgen and the wall editor write layouts already whole (see content/README.md).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// Keeps a board's width and height whole.
class KyBoderHelper : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
};

// Sits at the board's corner; each fixture stands on a whole cell.
class Ky_Start_Pos : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::ObjRef board;
};

// Sits at the board's far corner while snapping is on.
class Ky_WallPos : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::ObjRef board;
  bool positionSnaping = true;
};
