#pragma once
// Where the house is, as drawn now: world-space boxes round what its meshes show, one for the
// body with its base, one for the roof, one for the chimney. The framing keeps these in view.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "level/HouseComponents.h"

namespace level {

struct HouseBox {
  std::string name;  // "body", "roof" or "chimney"
  glm::vec3 min{0.f};
  glm::vec3 max{0.f};
};

// Boxes of the active meshes under the house (every built-in mesh fits the unit cube about its
// origin). The ground shadow is left out; a part with nothing drawn gives no box.
std::vector<HouseBox> houseBoxes(const KyHomeManager& house);

}  // namespace level
