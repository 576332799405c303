#pragma once
// The menu's total of stars over every level played.
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

class Ky_StarTotal : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::Ref<engine::Text> label;

  void show(int total);
};
