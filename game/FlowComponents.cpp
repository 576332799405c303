#include "game/FlowComponents.h"

#include "base/KyFader.h"
#include "engine/scene/Registry.h"
#include "game/KyLoadingManager.h"

void registerFlowComponents() {
  auto& r = engine::ComponentRegistry::instance();
  r.add<KyLoadingManager>("KyLoadingManager")
      .field("fill_image", &KyLoadingManager::fill_image)
      .field("ui_loading_finished", &KyLoadingManager::ui_loading_finished)
      .field("loading", &KyLoadingManager::loading)
      .field("started_loading_banner", &KyLoadingManager::started_loading_banner)
      .field("ulmaro_gdpr_ui", &KyLoadingManager::ulmaro_gdpr_ui);
  r.add<KyFader>("KyFader")
      .field("start", &KyFader::start)
      .field("fadeDamp", &KyFader::fadeDamp)
      .field("fadeScene", &KyFader::fadeScene)
      .field("alpha", &KyFader::alpha)
      .field("fadeColor", &KyFader::fadeColor)
      .field("isFadeIn", &KyFader::isFadeIn);
}
