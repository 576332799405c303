#pragma once
// The level-complete screen's stars: the ones earned pop in one after another, each with a sound;
// the others stay dim. A level that could not be judged shows none.
#include <optional>

#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

class Ky_LevelStars : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::Ref<engine::Text> star1;
  engine::Ref<engine::Text> star2;
  engine::Ref<engine::Text> star3;

  static constexpr float kFirstDelay = 0.6f;  // after the ribbon has dropped in
  static constexpr float kStagger = 0.3f;
  static constexpr float kPopSeconds = 0.35f;

  void show(std::optional<int> stars);
  int shown() const { return shown_; }

 private:
  int shown_ = 0;
};
