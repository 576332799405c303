#include "level/HouseComponents.h"

#include "base/Var.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Registry.h"
#include "level/LevelData.h"

void KyHomeManager::PaintOnLevelCompleted() {
  if (auto* r = getComponent<engine::MeshRenderer>())
    r->material.color = Var::getWallColor(Var::getEnviromentColor());
}

void registerHouseComponents() {
  auto& r = engine::ComponentRegistry::instance();
  r.add<KyHomeManager>("KyHomeManager")
      .method("PaintOnLevelCompleted", &KyHomeManager::PaintOnLevelCompleted);
  r.add<KyGroundManager>("KyGroundManager").field("gradient", &KyGroundManager::gradient);
  r.add<KY_S_Roof>("KY_S_Roof").field("scaler", &KY_S_Roof::scaler);
  r.add<KyStartLevelManager>("KyStartLevelManager");
}
