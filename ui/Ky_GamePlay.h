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
  static constexpr float kSkipInX = -80.f;
  static constexpr float kSkipSlideSeconds = 0.5f;

  void start() override;

  void showSkipWallButton();
  void hideSkipWallButton();
};

// The skip-wall button's look for the store it is sold in; desktop builds show neither.
class Ky_Skip_Btn : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::ObjRef iosContent;
  engine::ObjRef androidContent;

  void start() override;
};
