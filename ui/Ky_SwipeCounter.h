#pragma once
// The HUD's swipe counter: the swipes that moved the painter on this wall beside the wall's par,
// labelled so it reads at a glance ("SWIPES 4 · PAR 6"); a wall without a par shows its swipes
// alone. Over par the counter takes a colour of its own, and the swipe that passes par pulses it.
#include <optional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

class Ky_SwipeCounter : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::Ref<engine::Text> label;

  static constexpr float kPulseScale = 1.25f;
  static constexpr float kPulseSeconds = 0.14f;  // out, and as long back
  // The counter's colour once the wall's swipes are over its par: a warm red that reads on the
  // sky and the lawn alike, apart from every paint's hue by its darkness.
  static const glm::vec4 kOverParColor;

  static std::string textFor(int swipes, std::optional<int> par);
  static bool overPar(int swipes, std::optional<int> par) { return par && swipes > *par; }
  void show(int swipes, std::optional<int> par);
  bool showingOverPar() const { return over_; }
  // How many times the counter has pulsed since the scene began (for checks from outside).
  int pulses() const { return pulses_; }

 private:
  void pulse();
  std::optional<glm::vec4> normalColor_;  // the label's colour from content
  bool over_ = false;
  int lastSwipes_ = 0;
  std::optional<int> lastPar_;
  int pulses_ = 0;
};
