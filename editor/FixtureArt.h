#pragma once
// A fixture as the grid draws it: the parts of its own template (content/Fixtures) seen from in
// front of the wall, each as a flat box of its colour, so a door on the grid looks like the door
// on the house. Each mesh part is projected onto the wall's plane (x across, z up); a turned part
// takes the box its corners span, and round meshes are drawn rounded.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/ui/UiRect.h"

namespace editor {

// One mesh of a fixture's template, where the template puts it.
struct ModelPart {
  std::string mesh;  // "cube", "sphere", ...
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 scale{1.f};
  glm::vec4 colour{1.f};
};

struct ArtPart {
  engine::UiRect box;  // in the fixture's cells: x from 0 to its width, y (the wall's z) to its height
  glm::vec4 colour{1.f};
  bool round = false;
};

// The parts from the back of the wall out (drawn in that order); the plate as large as the whole
// fixture is left out, the cell's own colour stands for it, and so are meshes the grid does not
// know and parts of no size.
std::vector<ArtPart> fixtureArt(const std::vector<ModelPart>& parts, int sizeX, int sizeZ);

}  // namespace editor
