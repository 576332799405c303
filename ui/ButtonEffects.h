#pragma once
// Small effects placed on objects in the content: a press that shrinks a button, its click
// sound, a fly-out of
// a set of objects to a target, and a constant spin.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

// Shrinks the content while the pointer is held on the button, and restores it on release.
// Expects the engine's Button on the same object; a disabled Button does not shrink.
class KySizebutton : public engine::PointerHandler {
 public:
  static void registerType(engine::ComponentRegistry& r);
  glm::vec3 start_scale{0.f};
  engine::ObjRef content_sprite;  // empty: the object itself
  float scaleTo = 0.9f;

  void onPointerDown(const engine::PointerEventData&) override;
  void onPointerUp(const engine::PointerEventData&) override;
  engine::GameObject* getContentSprite() const;
};

// Plays the button click through the sound manager when its button is pressed, so the click
// follows the player's sound choice. For buttons that have no sound of their own.
class KyClickSound : public engine::PointerHandler {
 public:
  static void registerType(engine::ComponentRegistry& r);
  static constexpr const char* kClip = "Button_Click";

  void onPointerClick(const engine::PointerEventData&) override;
};

// Sends every object of `plus` to the target while shrinking it, started from the content.
class movetarget : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  std::vector<engine::ObjRef> plus;
  engine::Ref<engine::RectTransform> endposition;

  static constexpr float kMoveSeconds = 1.5f;
  static constexpr float kShrinkSeconds = 0.5f;

  void pluse5();
};

// Turns its object about its own z axis at a steady rate.
class rotate : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  static constexpr float kDegreesPerSecond = 50.f;

  void update() override;
};
