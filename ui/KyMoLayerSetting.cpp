/*
 * Drives the settings layer's switches and its entry animation. The choices live in the sound
 * manager and the accessibility settings; a handler flips the stored value, then redraws the
 * toggles from what it reads back. animateOnEnter does the same redraw before it starts the pops,
 * so the toggles match changes made while the layer was closed. The pops run under the exit
 * popup's spring id, so one kill stops both.
 */
#include "ui/KyMoLayerSetting.h"

#include "base/Accessibility.h"
#include "base/Ky_Sound_Manager.h"
#include "board/KyBoderManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "ui/KyLayerManager.h"
#include "ui/ToggleVisuals.h"

// Reads the state back from the sound manager instead of tracking taps, and does nothing when the
// button or its toggle is missing.
void KyMoLayerSetting::refreshSoundButton() {
  if (!soundButton) return;
  if (auto* toggle = soundButton->gameObject().getComponent<Ky_Toggle_Btn>())
    toggle->setActiveState(Ky_Sound_Manager::is_soundEnabled());
}

namespace {
// The house behind the menu shows the new look at once.
void refreshLooks(engine::World& world) {
  for (KyBoderManager* board : world.findObjectsOfType<KyBoderManager>(true)) board->refreshLook();
}

void showState(const engine::Ref<engine::Button>& button, bool on) {
  if (!button) return;
  if (auto* toggle = button->gameObject().getComponent<Ky_Toggle_Btn>()) toggle->setActiveState(on);
}
}  // namespace

void KyMoLayerSetting::refreshChoices() {
  showState(reducedMotionButton, accessibility::reducedMotion());
  showState(highContrastButton, accessibility::highContrast());
}

void KyMoLayerSetting::animateOnEnter() {
  refreshSoundButton();
  refreshChoices();
  // The kill below has to come before the loop: the sequences built there carry the same id and
  // would be stopped along with the old ones.
  auto& tw = engine::Tweens::get();
  // Opening over an exit popup that is still springing in freezes it where it is.
  tw.kill(KyLayerManager::kPopupSpringId);

  // The entry pops share the id, so a later open (or anything stopping the id) cuts them too.
  for (std::size_t i = 0; i < listOfAnimationObjects.size(); ++i) {
    engine::GameObject* o = listOfAnimationObjects[i].get();
    // An empty entry is skipped but still uses up its index, so the objects after it keep their
    // delays.
    if (!o) continue;
    if (accessibility::reducedMotion()) {
      // No pop: the waits alone keep their id, so whatever stops it finds them as before.
      o->transform().setLocalScale(glm::vec3(1.f));
      tw.sequence()
          .target(*o)
          .appendInterval(kPopStagger * static_cast<float>(i))
          .id(KyLayerManager::kPopupSpringId);
      continue;
    }
    // Set before the wait, so a later object holds at 0.9 until its turn: index 3 waits 0.15 s,
    // grows for 0.2 s and reaches 1 at 0.35 s.
    o->transform().setLocalScale(glm::vec3(kPopFrom));
    tw.sequence()
        .target(*o)
        .appendInterval(kPopStagger * static_cast<float>(i))
        .append(tw.scaleLocal(*o, glm::vec3(1.f), kPopSeconds).ease(engine::Ease::InOutSine))
        .id(KyLayerManager::kPopupSpringId);
  }
}

void KyMoLayerSetting::didSelectSoundButton() {
  Ky_Sound_Manager* sound = Ky_Sound_Manager::Instance();
  if (!sound) return;
  sound->setSoundEnabled(!Ky_Sound_Manager::is_soundEnabled());
  refreshSoundButton();
}

void KyMoLayerSetting::didSelectReducedMotionButton() {
  accessibility::setReducedMotion(!accessibility::reducedMotion());
  refreshChoices();
}

void KyMoLayerSetting::didSelectHighContrastButton() {
  accessibility::setHighContrast(!accessibility::highContrast());
  refreshChoices();
  // Comes after the flip so the boards refresh with the new choice. Reduced motion needs no such
  // pass for this layer, as animateOnEnter reads it on opening.
  refreshLooks(gameObject().world());
}

void KyMoLayerSetting::registerType(engine::ComponentRegistry& r) {
  r.add<KyMoLayerSetting>("KyMoLayerSetting")
      .field("soundButton", &KyMoLayerSetting::soundButton)
      .field("vibrationButton", &KyMoLayerSetting::vibrationButton)
      .field("reducedMotionButton", &KyMoLayerSetting::reducedMotionButton)
      .field("highContrastButton", &KyMoLayerSetting::highContrastButton)
      .field("listOfAnimationObjects", &KyMoLayerSetting::listOfAnimationObjects)
      .method("animateOnEnter", &KyMoLayerSetting::animateOnEnter)
      .method("didSelectSoundButton", &KyMoLayerSetting::didSelectSoundButton)
      .method("didSelectReducedMotionButton", &KyMoLayerSetting::didSelectReducedMotionButton)
      .method("didSelectHighContrastButton", &KyMoLayerSetting::didSelectHighContrastButton)
      .method("didSelectVibrationButton", &KyMoLayerSetting::didSelectVibrationButton)
      .method("didSelectGdprButton", &KyMoLayerSetting::didSelectGdprButton);
}
