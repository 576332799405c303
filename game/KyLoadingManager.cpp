/*
 * Holds the loading screen for a fixed time and then leaves it once. start() launches a tween
 * sequence whose end sets ui_loading_finished; update() polls that flag together with the consent
 * popup, and whichever is later decides when the scene changes.
 */
#include "game/KyLoadingManager.h"

#include "base/Var.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/tween/Tweens.h"

void KyLoadingManager::start() {
  engine::Engine::current().time().targetFrameRate = 60;

  auto& tw = engine::Tweens::get();
  auto& seq = tw.sequence().target(gameObject());
  if (engine::Image* fill = fill_image.get())
    seq.append(tw.floatTo(
                     *fill, [fill] { return fill->fillAmount; }, [fill](float f) { fill->fillAmount = f; },
                     1.f, kFillSeconds)
                   .ease(engine::Ease::Linear));
  else
    seq.appendInterval(kFillSeconds);  // no bar to show, the wait is the same
  // Tested in the callback, because the sequence may finish after this component is gone.
  engine::Ref<KyLoadingManager> self(this);
  seq.onComplete([self] {
    if (self) self->ui_loading_finished = true;
  });

  loading = true;
}

void KyLoadingManager::update() {
  if (!loading) return;
  // With the bar full at 2.25 s and the popup closed at 6 s, the change comes at about 6 s. A
  // popup under an inactive parent does not hold it up.
  if (ulmaro_gdpr_ui && ulmaro_gdpr_ui->activeInHierarchy()) return;
  if (!ui_loading_finished) return;
  loading = false;  // once only, however long the popup kept us waiting
  Var::ChangeScene(kNextScene, glm::vec4(0.05f, 0.05f, 0.05f, 1.f), kFadeDamp);
}

void KyLoadingManager::registerType(engine::ComponentRegistry& r) {
  r.add<KyLoadingManager>("KyLoadingManager")
      .field("fill_image", &KyLoadingManager::fill_image)
      .field("ui_loading_finished", &KyLoadingManager::ui_loading_finished)
      .field("loading", &KyLoadingManager::loading)
      .field("started_loading_banner", &KyLoadingManager::started_loading_banner)
      .field("ulmaro_gdpr_ui", &KyLoadingManager::ulmaro_gdpr_ui);
}
