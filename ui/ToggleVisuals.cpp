#include "ui/ToggleVisuals.h"

#include "engine/scene/GameObject.h"

void showStateLook(engine::GameObject* on, engine::GameObject* off, bool active) {
  if (on) on->setActive(false);
  if (off) off->setActive(false);
  if (engine::GameObject* shown = active ? on : off) shown->setActive(true);
}

void Ky_Toggle_Btn::setActiveState(bool active) {
  showStateLook(activeToggle.get(), inactiveToggle.get(), active);
}

void Ky_Start::refreshState(bool active) { showStateLook(activeState.get(), inactiveState.get(), active); }
