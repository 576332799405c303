/*
 * Puts one line of text on screen with a countdown: show() starts it, and update() runs it down by
 * frame time until it calls hide().
 */
#include "ui/Ky_HudNote.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

void Ky_HudNote::show(const std::string& text, float seconds) {
  if (!label) return;
  label->text = text;
  shownObject().setActive(true);
  left_ = seconds;
}

void Ky_HudNote::hide() {
  left_ = 0.f;
  if (label) shownObject().setActive(false);
}

std::string Ky_HudNote::shown() const {
  return label && shownObject().activeInHierarchy() ? label->text : std::string();
}

// A bound panel is switched in place of the label's own object. Without a panel this dereferences
// label, so callers test label first.
engine::GameObject& Ky_HudNote::shownObject() const { return panel ? *panel : label->gameObject(); }

void Ky_HudNote::update() {
  if (left_ <= 0.f) return;
  left_ -= engine::Engine::current().time().deltaTime;
  if (left_ <= 0.f) hide();
}

void Ky_HudNote::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_HudNote>("Ky_HudNote").field("panel", &Ky_HudNote::panel).field("label", &Ky_HudNote::label);
}
