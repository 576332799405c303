/*
 * Reacts to pointer events and frame updates by scaling, sounding, moving or turning scene
 * objects. A press and its release work as a pair through start_scale: the press records it and
 * the release writes it back. The registerType functions give the engine the names under which
 * fields are filled and pluse5 is called, so those strings must stay in step with the content.
 */
#include "ui/ButtonEffects.h"

#include "base/Ky_Sound_Manager.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/tween/Tweens.h"

engine::GameObject* KySizebutton::getContentSprite() const {
  return content_sprite ? content_sprite.get() : &gameObject();
}

void KySizebutton::onPointerDown(const engine::PointerEventData&) {
  // The rest scale is always the button's own, also when another object is the one scaled.
  start_scale = transform().localScale();
  // Tested only after the scale is recorded, because the release writes start_scale back even for
  // a disabled button. Left at its initial zero, it would make the content vanish.
  auto* button = getComponent<engine::Button>();
  if (!button || !button->enabled()) return;
  if (engine::GameObject* content = getContentSprite())
    content->transform().setLocalScale(start_scale * scaleTo);
}

void KySizebutton::onPointerUp(const engine::PointerEventData&) {
  if (engine::GameObject* content = getContentSprite()) content->transform().setLocalScale(start_scale);
}

void KyClickSound::onPointerClick(const engine::PointerEventData&) {
  // The event system tells every handler of a click; only a press the button takes is heard.
  auto* button = getComponent<engine::Button>();
  if (!button || !button->enabled() || !button->isInteractable()) return;
  if (auto* sound = Ky_Sound_Manager::Instance()) sound->playSound(kClip);
}

void movetarget::pluse5() {
  if (!endposition) return;
  // The target's world position; the library's default ease for both tweens.
  const glm::vec3 to = endposition->transform().position();
  auto& tw = engine::Tweens::get();
  for (auto& ref : plus) {
    engine::GameObject* o = ref.get();
    if (!o) continue;
    tw.move(*o, to, kMoveSeconds);
    // Shrinking takes 0.5 of the 1.5 seconds of the move, so an object is at half size a third of
    // the way through the flight time and keeps it until it arrives.
    tw.scaleLocal(*o, glm::vec3(0.5f, 0.5f, 1.f), kShrinkSeconds);
  }
}

void rotate::update() {
  const float dt = engine::Engine::current().time().deltaTime;
  // Scaling by the frame time keeps the speed the same at any frame rate: a frame of 0.02 seconds
  // turns the object by 1 degree.
  transform().rotateLocal({0.f, 0.f, kDegreesPerSecond * dt});
}

void KySizebutton::registerType(engine::ComponentRegistry& r) {
  r.add<KySizebutton>("KySizebutton")
      .field("start_scale", &KySizebutton::start_scale)
      .field("content_sprite", &KySizebutton::content_sprite)
      .field("scaleTo", &KySizebutton::scaleTo);
}

void movetarget::registerType(engine::ComponentRegistry& r) {
  r.add<movetarget>("movetarget")
      .field("plus", &movetarget::plus)
      .field("endposition", &movetarget::endposition)
      .method("pluse5", &movetarget::pluse5);
}

void rotate::registerType(engine::ComponentRegistry& r) { r.add<rotate>("rotate"); }

void KyClickSound::registerType(engine::ComponentRegistry& r) { r.add<KyClickSound>("KyClickSound"); }
