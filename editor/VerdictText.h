#pragma once
// The verdict in the words the editor shows, and as the driver reports it.
#include <nlohmann/json.hpp>
#include <string>

#include "puzzle/WallDraft.h"
#include "puzzle/WallVerdict.h"

namespace editor {

// hasFixtures: whether the wall has any yet, for what to do next.
std::string verdictText(const puzzle::WallVerdict& v, bool hasFixtures);
nlohmann::ordered_json verdictJson(const puzzle::WallVerdict& v, const puzzle::WallDraft& draft);

}  // namespace editor
