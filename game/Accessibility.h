#pragma once
// Joins the keyboard focus, the spoken lines and the look and motion choices to the game: the
// arrow keys are the painter's while a wall is played, Enter on the menu plays, what changes in a
// level is said (level and wall, swipes against par, a finished wall, the level's stars), and the
// automation's `accessibility` state with its commands.
#include <string>

namespace engine {
class Engine;
}

namespace game {

void installAccessibility(engine::Engine& engine);

// The lines said, as the game words them (tests read the same).
std::string sayLevelAndWall(int level, int wall, int walls);
std::string sayWall(int wall, int walls);
std::string saySwipes(int swipes, int par);  // par 0: none known
std::string sayWallFinished(int wall, int swipes);
std::string sayLevelComplete(int level, int stars);  // stars below 0: none given

}  // namespace game
