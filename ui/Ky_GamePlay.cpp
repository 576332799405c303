#include "ui/Ky_GamePlay.h"

#include <string>

#include "base/Var.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace {
// Slides the rectangle's anchored x. The tween belongs to the button's object, so killTarget
// on it stops a slide still under way.
engine::Tween& slideX(engine::RectTransform& rect, float to, float seconds) {
  engine::RectTransform* r = &rect;
  return engine::Tweens::get().floatTo(
      rect, [r] { return r->anchoredPosition.x; }, [r](float x) { r->anchoredPosition.x = x; }, to, seconds);
}
}  // namespace

void Ky_GamePlay::start() {
  // Every level opens its own scene, so writing it once is enough.
  if (levelLabel) levelLabel->text = "LEVEL " + std::to_string(Var::getLevel());
}

void Ky_GamePlay::showSkipWallButton() {
  engine::GameObject* button = skipWallButton.get();
  if (!button) return;
  engine::Tweens::get().killTarget(*button);
  if (auto* rect = button->getComponent<engine::RectTransform>()) {
    rect->anchoredPosition.x = kSkipOutX;
    slideX(*rect, kSkipInX, kSkipSlideSeconds).ease(engine::Ease::OutElastic, 1.f, 0.75f);
  }
  button->setActive(true);
  // Hiding disabled it; a button that comes back during play must be pressable again.
  if (auto* b = button->getComponent<engine::Button>()) b->interactable = true;
}

void Ky_GamePlay::hideSkipWallButton() {
  engine::GameObject* button = skipWallButton.get();
  if (!button) return;
  engine::Tweens::get().killTarget(*button);
  if (auto* rect = button->getComponent<engine::RectTransform>())
    slideX(*rect, kSkipOutX, kSkipSlideSeconds).ease(engine::Ease::InOutSine);
  if (auto* b = button->getComponent<engine::Button>()) b->interactable = false;
}

void Ky_Skip_Btn::start() {
  if (iosContent) iosContent->setActive(false);
  if (androidContent) androidContent->setActive(false);
  if (Var::IsIos()) {
    if (iosContent) iosContent->setActive(true);
  } else if (Var::IsAndroid()) {
    if (androidContent) androidContent->setActive(true);
  }
}

void Ky_GamePlay::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_GamePlay>("Ky_GamePlay")
      .field("levelLabel", &Ky_GamePlay::levelLabel)
      .field("skipWallButton", &Ky_GamePlay::skipWallButton)
      .method("showSkipWallButton", &Ky_GamePlay::showSkipWallButton)
      .method("hideSkipWallButton", &Ky_GamePlay::hideSkipWallButton);
}

void Ky_Skip_Btn::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_Skip_Btn>("Ky_Skip_Btn")
      .field("iosContent", &Ky_Skip_Btn::iosContent)
      .field("androidContent", &Ky_Skip_Btn::androidContent);
}
