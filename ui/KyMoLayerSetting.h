#pragma once
// The settings layer: the sound switch, plus vibration and consent controls that do nothing
// in this game. It keeps no state of its own; the sound choice lives with the sound manager.
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

class KyMoLayerSetting : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::Ref<engine::Button> soundButton;  // carries a Ky_Toggle_Btn
  engine::Ref<engine::Button> vibrationButton;
  // The player's look and motion choices (base/Accessibility.h); each carries a Ky_Toggle_Btn.
  engine::Ref<engine::Button> reducedMotionButton;
  engine::Ref<engine::Button> highContrastButton;
  std::vector<engine::ObjRef> listOfAnimationObjects;

  // Each listed object pops from this scale back to 1, one after another.
  static constexpr float kPopFrom = 0.9f;
  static constexpr float kPopSeconds = 0.2f;
  static constexpr float kPopStagger = 0.05f;

  void animateOnEnter();
  void didSelectSoundButton();
  void didSelectReducedMotionButton();
  void didSelectHighContrastButton();
  // No vibration in this game.
  void didSelectVibrationButton() {}
  // The kit's consent operations have no effect, so neither does this.
  void didSelectGdprButton() {}

 private:
  void refreshSoundButton();
  void refreshChoices();
};
