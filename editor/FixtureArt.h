#pragma once
// A fixture as the grid draws it: the parts of its own template (content/Fixtures) seen from in
// front of the wall, each as a flat box of its colour, so a door on the grid looks like the door
// on the house. The template's mesh parts are projected onto the wall's plane (x across, z up);
// a rotated part takes the box its corners span, and round meshes are drawn rounded.
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/ui/UiRect.h"

namespace editor {

struct ArtPart {
  engine::UiRect box;  // in the fixture's cells: x from 0 to its width, y (the wall's z) to its height
  glm::vec4 colour{1.f};
  bool round = false;
};

// The parts from the back of the wall out (drawn in that order); the plate as large as the whole
// fixture is left out, the cell's own colour stands for it. Parts that are no mesh, or of no
// size, are skipped; an unreadable template gives no parts.
std::vector<ArtPart> fixtureArt(const nlohmann::json& root, int sizeX, int sizeZ);

}  // namespace editor
