#pragma once
// The verdict in the words the editor shows, and as the driver reports it.
#include <nlohmann/json.hpp>
#include <string>

#include "puzzle/WallDraft.h"
#include "puzzle/WallVerdict.h"

namespace editor {

std::string verdictText(const puzzle::WallVerdict& v);
nlohmann::ordered_json verdictJson(const puzzle::WallVerdict& v, const puzzle::WallDraft& draft);

}  // namespace editor
