#pragma once
// The game's part of the automation interface: the `wall` command and the `walls` state.
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}
class Ky_Wall_Manager;

namespace game {

void installAutomation(engine::Engine& engine);
// restart-wall, undo, levels and replay N (game/PlayAgainAutomation.cpp).
void installPlayAgainAutomation(engine::Engine& engine);
// One wall as the state shows it: grid rows top row first ('#' blocked, '.' free, 'o' painted).
nlohmann::ordered_json describeWall(const Ky_Wall_Manager& wall);

}  // namespace game
