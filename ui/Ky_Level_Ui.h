#pragma once
// The level-complete screen: the top ribbon drops in and the next button springs in late,
// then pulses so the player sees where to go on.
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

class Ky_Level_Ui : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::Ref<engine::Image> topRibbon;
  engine::Ref<engine::Button> nextButton;
  engine::ObjRef btnskip;

  static constexpr float kButtonDelay = 0.5f;
  static constexpr float kButtonStagger = 0.02f;
  static constexpr float kNextButtonExtraDelay = 1.f;
  static constexpr float kButtonPopSeconds = 0.5f;
  static constexpr float kRibbonSeconds = 0.75f;

  void animate();
};

// The next button's pulse, on the part of the button that should breathe.
class KyNextBtn : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::ObjRef content;

  static constexpr float kPulseScale = 0.925f;
  static constexpr float kPulseSeconds = 0.5f;

  void animate();
};
