#pragma once
// The heads-up display during play: the level label and the skip-wall button that slides in
// from the right edge and back out.
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

class Ky_GamePlay : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::Ref<engine::Text> levelLabel;
  engine::ObjRef skipWallButton;  // a Button and a RectTransform anchored so x 200 is off screen

  static constexpr float kSkipOutX = 200.f;
  static constexpr float kSkipInX = -80.f;  // from the safe area's right edge
  static constexpr float kSkipSlideSeconds = 0.5f;

  void start() override;
  // Once slid in, the button follows a change of the safe area (the device turned).
  void update() override;

  void showSkipWallButton();
  void hideSkipWallButton();
  // The anchored x of the button in view. The button is anchored to the screen's edge, so
  // that out of view it clears any inset; in view it keeps kSkipInX from the safe area's edge,
  // as every other control does.
  float skipInX() const;

 private:
  bool in_ = false;         // slid in (or sliding in), not yet sent out
  float sinceShown_ = 0.f;  // seconds since it began to slide in
};

// The skip-wall button's look for the store it is sold in; desktop builds show neither.
class Ky_Skip_Btn : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::ObjRef iosContent;
  engine::ObjRef androidContent;

  void start() override;
};
