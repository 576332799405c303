// The gameplay controller's level selection, house assembly and camera framing: the functions of
// level/ applied to this controller's level, scene references and house.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Projection.h"
#include "engine/render/RenderComponents.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ViewArea.h"
#include "game/KyGameManager.h"
#include "level/CameraFraming.h"
#include "level/HouseAssembly.h"
#include "level/HouseBounds.h"
#include "level/HouseSelection.h"

std::vector<std::string> KyGameManager::getHouseWalls() {
  if (replay) return replayWalls_;
  return level::getHouseWalls(level);
}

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

void KyGameManager::lateUpdate() { frameHouse(); }

void KyGameManager::frameHouse() {
  engine::Camera* camera = cam ? cam->getComponent<engine::Camera>() : nullptr;
  if (!house || !camera) return;
  auto& engine = engine::Engine::current();
  const std::optional<engine::UiRect> free = engine::freeViewRect(engine.world());
  if (!free) return;
  if (sceneFieldOfView <= 0.f) sceneFieldOfView = camera->fieldOfView;
  const glm::vec2 screen = engine::uiScreenSize();
  engine::UiRect r = houseFrameEase.step(*free, engine.time().deltaTime);
  // A little air between the house and the interface.
  const float margin = std::min(0.02f * std::min(screen.x, screen.y), 0.25f * std::min(r.w, r.h));
  r = {r.x + margin, r.y + margin, r.w - 2.f * margin, r.h - 2.f * margin};
  const engine::Transform& t = cam->transform();
  const glm::mat4 view = engine::cameraView(t);
  const std::vector<level::HouseBox>& boxes = houseBoxes_.boxes(*house);
  // Once the level is done the view circles the house: frame every side it will show.
  const glm::vec3 axis = cameraAncer ? cameraAncer->transform().position() : house->transform().position();
  const level::ViewBounds bounds =
      levelCompleted ? level::spinBounds(view, axis, boxes) : level::viewBounds(view, boxes);
  // Risen over the finished house the camera looks down: the view keeps a strip of sky at the top,
  // above the far edge of the ground.
  std::optional<level::HorizonLimit> sky;
  if (levelCompleted) {
    std::optional<float> line = level::horizonHeight(view);
    if (ground) {
      const engine::Transform& g = ground->transform();
      line = level::skyLineHeight(view, g.position(), 0.5f * glm::vec2(g.lossyScale().x, g.lossyScale().z));
    }
    if (line) sky = level::HorizonLimit{*line, kSkyHorizonNdc};
  }
  const level::LensFit fit = level::fitLens(bounds, r, screen, sceneFieldOfView, 60.f, sky);
  camera->fieldOfView = fit.fieldOfView;
  camera->lensShift = fit.lensShift;
}
