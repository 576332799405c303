// The holder of the level lists as content names it; the rest of the class is its header.
#include "level/LevelData.h"

#include "engine/scene/Registry.h"

void KyStartLevelManager::registerType(engine::ComponentRegistry& r) {
  r.add<KyStartLevelManager>("KyStartLevelManager");
}
