#include "board/BoardComponents.h"

#include "board/Authoring.h"
#include "board/KyBoderManager.h"
#include "board/KyHomeObject.h"
#include "board/KyManagerpoint.h"
#include "board/Ky_Tile_Manager.h"
#include "board/Ky_Wall_Manager.h"
#include "engine/scene/Registry.h"

void registerBoardComponents() {
  auto& r = engine::ComponentRegistry::instance();
  r.add<Ky_Tile_Manager>("Ky_Tile_Manager")
      .field("x_pos", &Ky_Tile_Manager::x_pos)
      .field("z_pos", &Ky_Tile_Manager::z_pos)
      .field("isUsed", &Ky_Tile_Manager::isUsed)
      .field("isPainted", &Ky_Tile_Manager::isPainted)
      .field("isPainterStartTile", &Ky_Tile_Manager::isPainterStartTile);
  r.add<KyHomeObject>("KyHomeObject")
      .field("size_x", &KyHomeObject::size_x)
      .field("size_y", &KyHomeObject::size_y);
  r.add<KyBoderManager>("KyBoderManager")
      .field("tileTemplate", &KyBoderManager::tileTemplate)
      .field("painterTemplate", &KyBoderManager::painterTemplate)
      .field("tilesParent", &KyBoderManager::tilesParent)
      .field("environmentParent", &KyBoderManager::environmentParent)
      .field("boardCompleted", &KyBoderManager::boardCompleted);
  r.add<Ky_Wall_Manager>("Ky_Wall_Manager")
      .field("board", &Ky_Wall_Manager::board)
      .field("canPaint", &Ky_Wall_Manager::canPaint)
      .method("prepare", &Ky_Wall_Manager::prepare)
      .method("hideBoard", &Ky_Wall_Manager::hideBoard);
  r.add<KyManagerpoint>("KyManagerpoint")
      .field("charType", &KyManagerpoint::charType)
      .field("paintType", &KyManagerpoint::paintType)
      .field("paintParticles", &KyManagerpoint::paintParticles)
      .field("skinObject", &KyManagerpoint::skinObject);
  r.add<KyPlayerColorMaanager>("KyPlayerColorMaanager").field("materials", &KyPlayerColorMaanager::materials);
  r.add<KyPlayerManager>("KyPlayerManager").field("rotator", &KyPlayerManager::rotator);
  r.add<KyBoderHelper>("KyBoderHelper");
  r.add<Ky_Start_Pos>("Ky_Start_Pos").field("board", &Ky_Start_Pos::board);
  r.add<Ky_WallPos>("Ky_WallPos")
      .field("board", &Ky_WallPos::board)
      .field("positionSnaping", &Ky_WallPos::positionSnaping);
}
