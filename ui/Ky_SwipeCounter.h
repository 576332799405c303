#pragma once
// The HUD's swipe counter: the swipes that moved the painter on this wall beside the wall's par,
// "4 / 6"; a wall without a par shows its swipes alone.
#include <optional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

class Ky_SwipeCounter : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::Ref<engine::Text> label;

  static std::string textFor(int swipes, std::optional<int> par);
  void show(int swipes, std::optional<int> par);
};
