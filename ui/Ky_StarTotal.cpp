/*
 * Writes a star sign and the given total into the label, or does nothing without a label.
 */
#include "ui/Ky_StarTotal.h"

#include <string>

#include "engine/scene/Registry.h"

void Ky_StarTotal::show(int total) {
  if (label) label->text = "\u2605 " + std::to_string(total);
}

void Ky_StarTotal::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_StarTotal>("Ky_StarTotal").field("label", &Ky_StarTotal::label);
}
