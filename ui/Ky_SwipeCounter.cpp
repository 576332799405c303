#include "ui/Ky_SwipeCounter.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/tween/Tweens.h"

const glm::vec4 Ky_SwipeCounter::kOverParColor{0.78f, 0.2f, 0.16f, 1.f};

std::string Ky_SwipeCounter::textFor(int swipes, std::optional<int> par) {
  // A middle dot between the two halves: no slash that reads as a fraction of a whole.
  std::string text = "SWIPES " + std::to_string(swipes);
  if (par) text += " \u00b7 PAR " + std::to_string(*par);
  return text;
}

void Ky_SwipeCounter::show(int swipes, std::optional<int> par) {
  if (!label) return;
  if (!normalColor_) normalColor_ = label->color;
  label->text = textFor(swipes, par);
  const bool over = overPar(swipes, par);
  label->color = over ? kOverParColor : *normalColor_;
  // Only the swipe that takes the count past par pulses: not a new wall, not every swipe after.
  const bool passed = over && par == lastPar_ && lastSwipes_ <= *par && swipes == *par + 1;
  over_ = over;
  lastSwipes_ = swipes;
  lastPar_ = par;
  if (passed) pulse();
}

void Ky_SwipeCounter::pulse() {
  ++pulses_;
  engine::GameObject& o = label->gameObject();
  auto& tw = engine::Tweens::get();
  tw.killTarget(o);
  o.transform().setLocalScale(glm::vec3(1.f));
  tw.scaleLocal(o, glm::vec3(kPulseScale), kPulseSeconds)
      .ease(engine::Ease::InOutSine)
      .loops(2, engine::LoopType::Yoyo);
}

void Ky_SwipeCounter::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_SwipeCounter>("Ky_SwipeCounter").field("label", &Ky_SwipeCounter::label);
}
