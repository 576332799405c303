#pragma once
// The pieces a house is made of: its root with the walls in play order, the ground under it,
// the flat roof that stretches over the box.
#include <vector>

#include "board/Ky_Wall_Manager.h"
#include "engine/scene/Ref.h"

class KyHomeManager : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  std::vector<engine::Ref<Ky_Wall_Manager>> walls;  // slot order 1 to 4
  void prepare() {}
  // The whole house takes the level's paint colour.
  void PaintOnLevelCompleted();
};

class KyGroundManager : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::ObjRef gradient;
};

class KY_S_Roof : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::ObjRef scaler;
};

void registerHouseComponents();
