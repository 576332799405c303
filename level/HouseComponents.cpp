/*
 * Registers the house's component types by name, with the fields and methods the registry exposes,
 * and recolours the house root when its level-completed method is called.
 */
#include "level/HouseComponents.h"

#include "base/Var.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Registry.h"
#include "level/LevelData.h"

void KyHomeManager::PaintOnLevelCompleted() {
  // Looks for a renderer on the root's own object; without one nothing happens.
  if (auto* r = getComponent<engine::MeshRenderer>())
    r->setColor(Var::getWallColor(Var::getEnviromentColor()));
}

void KyHomeManager::registerType(engine::ComponentRegistry& r) {
  // The registered names are separate strings, so renaming a C++ member leaves them unchanged.
  r.add<KyHomeManager>("KyHomeManager")
      .method("PaintOnLevelCompleted", &KyHomeManager::PaintOnLevelCompleted);
}

void KyGroundManager::registerType(engine::ComponentRegistry& r) {
  r.add<KyGroundManager>("KyGroundManager").field("gradient", &KyGroundManager::gradient);
}

void KY_S_Roof::registerType(engine::ComponentRegistry& r) {
  r.add<KY_S_Roof>("KY_S_Roof").field("scaler", &KY_S_Roof::scaler);
}

void registerHouseComponents() {
  auto& r = engine::ComponentRegistry::instance();
  KyHomeManager::registerType(r);
  KyGroundManager::registerType(r);
  KY_S_Roof::registerType(r);
  KyStartLevelManager::registerType(r);
}
