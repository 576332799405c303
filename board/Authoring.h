#pragma once
// Helpers that keep wall layouts consistent while they are authored. While the game runs they
// do nothing; the layout tools call apply() to snap a layout before writing it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// Keeps a board's width and height whole.
class KyBoderHelper : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  void apply();
};

// Sits at the board's corner; snaps each fixture to a whole cell.
class Ky_Start_Pos : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::ObjRef board;
  void apply();
};

// Sits at the board's far corner while snapping is on.
class Ky_WallPos : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::ObjRef board;
  bool positionSnaping = true;
  void apply();
};
