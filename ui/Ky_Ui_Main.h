#pragma once
// The main menu layer: shown when a gameplay scene opens, with the play and settings controls.
// The gameplay controller calls animateOnExit when play starts.
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

class Ky_Ui_Main : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::Ref<engine::Image> tap_to_play;  // carries a CanvasGroup for the fade
  engine::Ref<engine::Image> logo;
  engine::Ref<engine::Button> settings;
  engine::ObjRef GamePlay;  // the heads-up display layer
  engine::ObjRef play;
  engine::ObjRef shop;
  engine::ObjRef clem;
  engine::ObjRef img;

  static constexpr float kPromptScale = 0.9f;
  static constexpr float kPromptPulseSeconds = 0.4f;
  static constexpr float kExitFadeSeconds = 0.25f;

  void start() override;

  void animateOnEnter() {}
  void animateOnExit();
  void destroyMe();
};
