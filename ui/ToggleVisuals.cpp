/*
 * Switches between two child objects that stand for on and off. Both components pass their pair to
 * showStateLook, which does the work, and keep no copy of the state. Scene bindings reach them
 * with a JSON argument, which flagOf turns into a bool first.
 */
#include "ui/ToggleVisuals.h"

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

// Either object may be null. If the one for the wanted state is null, the other is still hidden
// and nothing shows. Because hiding comes first, one object used for both states ends up active.
void showStateLook(engine::GameObject* on, engine::GameObject* off, bool active) {
  if (on) on->setActive(false);
  if (off) off->setActive(false);
  if (engine::GameObject* shown = active ? on : off) shown->setActive(true);
}

void Ky_Toggle_Btn::setActiveState(bool active) {
  showStateLook(activeToggle.get(), inactiveToggle.get(), active);
}

void Ky_Start::refreshState(bool active) { showStateLook(activeState.get(), inactiveState.get(), active); }

namespace {
// A binding's argument as an on/off flag: true, or any non-zero number.
bool flagOf(const nlohmann::json& argument) {
  // So 1, -1 and 0.5 mean on and 0 means off. Other kinds of value, even the text "true", fall
  // through to off.
  if (argument.is_boolean()) return argument.get<bool>();
  if (argument.is_number()) return argument.get<double>() != 0.0;
  return false;
}
}  // namespace

void Ky_Toggle_Btn::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_Toggle_Btn>("Ky_Toggle_Btn")
      .field("activeToggle", &Ky_Toggle_Btn::activeToggle)
      .field("inactiveToggle", &Ky_Toggle_Btn::inactiveToggle)
      .method("setActiveState", [](engine::Component& c, const nlohmann::json& argument) {
        // The cast relies on this method being registered for Ky_Toggle_Btn alone.
        static_cast<Ky_Toggle_Btn&>(c).setActiveState(flagOf(argument));
      });
}

void Ky_Start::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_Start>("Ky_Start")
      .field("index", &Ky_Start::index)
      .field("activeState", &Ky_Start::activeState)
      .field("inactiveState", &Ky_Start::inactiveState)
      .method("refreshState", [](engine::Component& c, const nlohmann::json& argument) {
        static_cast<Ky_Start&>(c).refreshState(flagOf(argument));
      });
}
