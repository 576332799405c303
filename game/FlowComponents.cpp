/*
 * Adds two types, the loading controller and the fader, to the process-wide component registry.
 */
#include "game/FlowComponents.h"

#include "base/KyFader.h"
#include "engine/scene/Registry.h"
#include "game/KyLoadingManager.h"

void registerFlowComponents() {
  auto& r = engine::ComponentRegistry::instance();
  KyLoadingManager::registerType(r);
  KyFader::registerType(r);
}
