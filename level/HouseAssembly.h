#pragma once
// Builds the level's house around one box: four walls, the flat roof, the base, its shadow and
// the chimney; prepares every wall's grid with painting off. The gameplay controller's
// prepareHouse selects the walls, calls these and frames the first wall.
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "board/Ky_Wall_Manager.h"
#include "engine/scene/FieldValue.h"
#include "engine/scene/World.h"
#include "level/HouseComponents.h"

namespace level {

// The house's root from its template; null, with one log line, when the template is missing or
// has no KyHomeManager (nothing is left in the world then).
KyHomeManager* instantiateHouse(engine::World& world, const engine::TemplateRef& houseTemplate);
// Builds the walls at paths (slot order) and the roof pieces under the house's root, sized to the
// first two walls, and sets the ground under the base. A path that builds no wall is logged and
// left out. Returns the walls built, in slot order; the house's walls list holds the same.
// builtPaths, when given, receives the path of each wall built, in the same order.
std::vector<Ky_Wall_Manager*> assembleHouse(KyHomeManager& home, const std::vector<std::string>& paths,
                                            engine::GameObject* ground,
                                            std::vector<std::string>* builtPaths = nullptr);
// A wall's grid as the camera frames it: columns and rows.
glm::vec2 wallGrid(const Ky_Wall_Manager& wall);

}  // namespace level
