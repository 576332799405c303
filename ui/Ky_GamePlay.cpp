/*
 * Writes the level label, slides the skip-wall button in and out, and picks the store look it
 * wears. Showing and hiding both stop a slide still running on the button before starting their
 * own, and both set in_, which lets update work. update leaves the button alone for the length of
 * the slide, then holds it at skipInX so that it follows the safe area.
 */
#include "ui/Ky_GamePlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Accessibility.h"
#include "base/Var.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
// Slides the rectangle's anchored x. The tween belongs to the button's object, so killTarget
// on it stops a slide still under way.
engine::Tween& slideX(engine::RectTransform& rect, float to, float seconds) {
  // The lambdas run after this call has returned and hold a plain pointer, so the rectangle must
  // outlive the tween.
  engine::RectTransform* r = &rect;
  return engine::Tweens::get().floatTo(
      rect, [r] { return r->anchoredPosition.x; }, [r](float x) { r->anchoredPosition.x = x; }, to, seconds);
}
}  // namespace

void Ky_GamePlay::start() {
  // Every level opens its own scene, so writing it once is enough.
  if (levelLabel) levelLabel->text = "LEVEL " + std::to_string(Var::getShownLevel());
}

float Ky_GamePlay::skipInX() const {
  const engine::GameObject* button = skipWallButton.get();
  const engine::Transform* parent = button ? button->transform().parent() : nullptr;
  if (!parent) return kSkipInX;
  const engine::UiFrame frame = engine::uiFrameOf(parent->gameObject());
  // Guards the division below; written this way round, the test turns away NaN as well as zero and
  // negative scales.
  if (!(frame.scale.x > 0.f)) return kSkipInX;
  const engine::UiRect safe = engine::uiSafeRect();
  const engine::UiRect onScreen = frame.screenRect();
  // The anchor reaches past the safe area only where the parent reaches the safe area's edge.
  if (std::abs(onScreen.x + onScreen.w - (safe.x + safe.w)) >= 0.5f) return kSkipInX;
  const float inset = std::max(engine::uiScreenSize().x - (safe.x + safe.w), 0.f);
  // The inset is in pixels and the anchored x in the parent's units, hence the division. With a
  // screen 2400 wide, a safe edge at 2300 and a scale of 2, the inset is 100 pixels or 50 units,
  // giving -130.
  return kSkipInX - inset / frame.scale.x;
}

void Ky_GamePlay::update() {
  if (!in_) return;
  sinceShown_ += engine::Engine::current().time().deltaTime;
  engine::GameObject* button = skipWallButton.get();
  auto* rect = button ? button->getComponent<engine::RectTransform>() : nullptr;
  // Writing x during the slide would fight the tween, so following starts once its 0.5 s have
  // passed.
  if (!rect || sinceShown_ < kSkipSlideSeconds) return;
  const float x = skipInX();
  if (std::abs(rect->anchoredPosition.x - x) > 0.01f) rect->anchoredPosition.x = x;
}

void Ky_GamePlay::showSkipWallButton() {
  engine::GameObject* button = skipWallButton.get();
  if (!button) return;
  engine::Tweens::get().killTarget(*button);
  if (auto* rect = button->getComponent<engine::RectTransform>()) {
    // Starts from the outside even if the button was caught halfway out; with no inset it travels
    // from 200 to -80.
    rect->anchoredPosition.x = kSkipOutX;
    if (accessibility::reducedMotion())
      rect->anchoredPosition.x = skipInX();  // a cut into view, no spring
    else
      slideX(*rect, skipInX(), kSkipSlideSeconds).ease(engine::Ease::OutElastic, 1.f, 0.75f);
  }
  in_ = true;
  sinceShown_ = 0.f;
  button->setActive(true);
  // Hiding disabled it; a button that comes back during play must be pressable again.
  if (auto* b = button->getComponent<engine::Button>()) b->interactable = true;
}

void Ky_GamePlay::hideSkipWallButton() {
  engine::GameObject* button = skipWallButton.get();
  if (!button) return;
  engine::Tweens::get().killTarget(*button);
  // Without this, update would pull the button back into view.
  in_ = false;
  if (auto* rect = button->getComponent<engine::RectTransform>())
    slideX(*rect, kSkipOutX, kSkipSlideSeconds).ease(engine::Ease::InOutSine);
  // The object stays active while it slides out, so presses are turned off here at once.
  if (auto* b = button->getComponent<engine::Button>()) b->interactable = false;
}

void Ky_Skip_Btn::start() {
  // Both looks go off first, so whatever the scene left on, no more than one shows afterwards.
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
