/*
 * Hands the one shared component registry to the registerType of each board type listed here,
 * where the type adds its own name and fields. A type missing from the list is not registered by
 * this call.
 */
#include "board/BoardComponents.h"

#include "board/Authoring.h"
#include "board/KyBoderManager.h"
#include "board/KyHomeObject.h"
#include "board/KyManagerpoint.h"
#include "board/KyMoveIndicator.h"
#include "board/Ky_Tile_Manager.h"
#include "board/Ky_Wall_Manager.h"
#include "engine/scene/Registry.h"

void registerBoardComponents() {
  auto& r = engine::ComponentRegistry::instance();
  Ky_Tile_Manager::registerType(r);
  KyHomeObject::registerType(r);
  KyBoderManager::registerType(r);
  Ky_Wall_Manager::registerType(r);
  KyManagerpoint::registerType(r);
  KyPlayerColorMaanager::registerType(r);
  KyPlayerManager::registerType(r);
  KyBoderHelper::registerType(r);
  Ky_Start_Pos::registerType(r);
  Ky_WallPos::registerType(r);
  KyMoveIndicator::registerType(r);
}
