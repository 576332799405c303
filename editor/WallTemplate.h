#pragma once
// A draft as a wall template of the same shape as the catalogue's, so the editor plays it on the
// game's own board, tiles, painter and fixtures.
#include "engine/scene/Template.h"
#include "puzzle/WallDraft.h"

namespace editor {

engine::Template wallTemplate(const puzzle::WallDraft& draft);

}  // namespace editor
