/*
 * Switches the tip button and its video mark together. The button object's own active flag is the
 * only record of the offer, and offered reads it back; without a button, setOffered leaves the
 * mark untouched too.
 */
#include "ui/Ky_TipButton.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"

void Ky_TipButton::setOffered(bool offered, bool needsVideo) {
  if (!button) return;
  button->setActive(offered);
  if (auto* b = button->getComponent<engine::Button>()) b->interactable = offered;
  if (videoMark) videoMark->setActive(offered && needsVideo);
}

bool Ky_TipButton::offered() const { return button && button->activeSelf(); }

void Ky_TipButton::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_TipButton>("Ky_TipButton")
      .field("button", &Ky_TipButton::button)
      .field("videoMark", &Ky_TipButton::videoMark);
}
