#pragma once
// Frames the wall being played: the camera backs off for bigger walls, and only the current wall
// shows its fixtures at full height. The gameplay controller's scaleCamera, scaleCurrentWall and
// cameraDistance are these functions.
#include <glm/vec2.hpp>

#include "board/Ky_Wall_Manager.h"
#include "engine/scene/GameObject.h"
#include "level/HouseComponents.h"

namespace level {

// Tween id of the camera's move between walls.
inline constexpr int kCameraMoveId = 9998;

// The camera's local z for a wall of that grid (columns, rows); the first wall of a level is
// framed from further back.
float cameraDistance(glm::vec2 grid, bool isFirstWall);
// Moves the camera to its distance for the grid: over walls_count * 0.65 s when animated, else at
// once. Any move still running is stopped first.
void moveCamera(engine::GameObject* cam, glm::vec2 grid, int walls_count, bool animated, bool isFirstWall);
// Raises the wall's fixtures and lowers every other wall's of the house.
void showOnlyWall(KyHomeManager* house, Ky_Wall_Manager& wall, bool animated);

}  // namespace level
