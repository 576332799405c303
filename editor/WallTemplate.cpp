/*
 * Wraps the wall JSON that wallfile makes from a draft in an engine template.
 */
#include "editor/WallTemplate.h"

#include "wallfile/WallFile.h"

namespace editor {

engine::Template wallTemplate(const puzzle::WallDraft& d) {
  return engine::Template{"Editor/Wall", "Wall", nlohmann::json(wallfile::wallTemplate(d))};
}

}  // namespace editor
