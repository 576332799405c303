#include "ui/KyLayerManager.h"

#include "base/Accessibility.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/tween/Tweens.h"

void KyLayerManager::prepare() {
  engine::GameObject* p = popup.get();
  if (!p) return;
  auto& tw = engine::Tweens::get();
  // A second open starts over from nothing rather than from wherever the last spring was.
  tw.killTarget(*p);
  if (accessibility::reducedMotion()) {
    p->transform().setLocalScale(glm::vec3(1.f));  // a cut: the popup is there at once
    return;
  }
  p->transform().setLocalScale(glm::vec3(0.f));
  tw.scaleLocal(*p, glm::vec3(1.f), kPopupSpringSeconds)
      .ease(engine::Ease::OutElastic, 1.f, 0.65f)
      .id(kPopupSpringId);
}

void KyLayerManager::registerType(engine::ComponentRegistry& r) {
  r.add<KyLayerManager>("KyLayerManager")
      .field("popup", &KyLayerManager::popup)
      .field("yesButton", &KyLayerManager::yesButton)
      .field("noButton", &KyLayerManager::noButton)
      .method("prepare", &KyLayerManager::prepare);
}
