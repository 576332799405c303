// The gameplay controller's level selection, house assembly and camera framing: the functions of
// level/ applied to this controller's level, scene references and house.
#include "game/KyGameManager.h"
#include "level/CameraFraming.h"
#include "level/HouseAssembly.h"
#include "level/HouseSelection.h"

std::vector<std::string> KyGameManager::getHouseWalls() { return level::getHouseWalls(level); }

std::vector<std::string> KyGameManager::generateHouseWalls() { return level::generateHouseWalls(level); }

int KyGameManager::getWallWidth(int height) { return level::getWallWidth(height); }

void KyGameManager::prepareHouse() {
  KyHomeManager* home = level::instantiateHouse(gameObject().world(), houseTemplate);
  if (!home) return;
  housePaths = getHouseWalls();
  house = home;
  std::vector<std::string> built;
  const std::vector<Ky_Wall_Manager*> walls = level::assembleHouse(*home, housePaths, ground.get(), &built);
  beginLevelScore(built);
  if (walls.empty()) return;
  scaleCamera(level::wallGrid(*walls[0]), 1, false, true);
  scaleCurrentWall(*walls[0], false);
}

float KyGameManager::cameraDistance(glm::vec2 grid, bool isFirstWall) {
  return level::cameraDistance(grid, isFirstWall);
}

void KyGameManager::scaleCamera(glm::vec2 grid, int walls_count, bool animated, bool isFirstWall) {
  if (grid.x > biggestWallSize.x) biggestWallSize.x = grid.x;
  if (grid.y > biggestWallSize.y) biggestWallSize.y = grid.y;
  level::moveCamera(cam.get(), grid, walls_count, animated, isFirstWall);
}

void KyGameManager::scaleCurrentWall(Ky_Wall_Manager& wall, bool animated) {
  currentWall = &wall;
  wallBecamePlayable(wall);
  level::showOnlyWall(house.get(), wall, animated);
}
