#pragma once
// Reads a configuration document into the record one value at a time, so one bad value costs
// only its own field. A number beyond its field's type is held to the type's bounds (the
// settings accessors then clamp it to the setting's range); a value of the wrong kind (text
// for a number, a fraction for an integer, null for a text) keeps the field's current value.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kit/RemoteConfig.h"

namespace UlmaroInternal {

// Returns the document paths of the values that were of the wrong kind, in document order of
// the record's fields, e.g. "game_settings.roller_type" or "game_messages[2].text_de".
// The document itself must be an object.
std::vector<std::string> readRemoteConfig(const nlohmann::json& document, RemoteConfig& config);

}  // namespace UlmaroInternal
