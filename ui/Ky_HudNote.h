#pragma once
// A short line the HUD shows for a moment and then lets go: what the move tip is, the first time
// it is used, or that no tip video can be had right now.
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

class Ky_HudNote : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::ObjRef panel;  // shown while the line is
  engine::Ref<engine::Text> label;

  static constexpr float kSeconds = 2.5f;

  // Shows the line for that long (game seconds), in place of any line shown before.
  void show(const std::string& text, float seconds = kSeconds);
  void hide();
  // The line on screen now; empty when none.
  std::string shown() const;

  void update() override;

 private:
  engine::GameObject& shownObject() const;
  float left_ = 0.f;
};
