/*
 * Builds the counter's text and puts it in the label. The test is for a par being present, not for
 * its value, so a par of 0 still shows, as "3 / 0".
 */
#include "ui/Ky_SwipeCounter.h"

#include "engine/scene/Registry.h"

std::string Ky_SwipeCounter::textFor(int swipes, std::optional<int> par) {
  return par ? std::to_string(swipes) + " / " + std::to_string(*par) : std::to_string(swipes);
}

void Ky_SwipeCounter::show(int swipes, std::optional<int> par) {
  if (label) label->text = textFor(swipes, par);
}

void Ky_SwipeCounter::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_SwipeCounter>("Ky_SwipeCounter").field("label", &Ky_SwipeCounter::label);
}
