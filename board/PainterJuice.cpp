#include "board/PainterJuice.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace painterjuice {
namespace {
// A roller turns to face its slide, so its own x always runs along it.
bool alongX(const KyManagerpoint& painter, KyBoderManager::MOVE_SIDE side) {
  return painter.charType == Var::ROLLER || side == KyBoderManager::RIGHT || side == KyBoderManager::LEFT;
}
}  // namespace

engine::GameObject* pivotOf(KyManagerpoint& painter) {
  if (!painter.skinObject) return nullptr;
  auto* skin = painter.skinObject->getComponent<KyPlayerManager>();
  return skin && skin->rotator ? skin->rotator.get() : nullptr;
}

glm::vec3 stretchedScale(const KyManagerpoint& painter, KyBoderManager::MOVE_SIDE side) {
  return alongX(painter, side) ? glm::vec3(kStretch, kThin, 1.f) : glm::vec3(kThin, kStretch, 1.f);
}

glm::vec3 squashedScale(const KyManagerpoint& painter, KyBoderManager::MOVE_SIDE side) {
  return alongX(painter, side) ? glm::vec3(0.8f, 1.16f, 1.f) : glm::vec3(1.16f, 0.8f, 1.f);
}

void stretch(KyManagerpoint& painter, KyBoderManager::MOVE_SIDE side, float slideSeconds) {
  engine::GameObject* pivot = pivotOf(painter);
  if (!pivot) return;
  auto& tw = engine::Tweens::get();
  tw.kill(kStretchId);
  tw.scaleLocal(*pivot, stretchedScale(painter, side), std::min(0.06f, slideSeconds * 0.5f))
      .ease(engine::Ease::OutQuad)
      .id(kStretchId);
}

void squash(KyManagerpoint& painter, KyBoderManager::MOVE_SIDE side) {
  engine::GameObject* pivot = pivotOf(painter);
  if (!pivot) return;
  auto& tw = engine::Tweens::get();
  tw.kill(kStretchId);
  pivot->transform().setLocalScale(squashedScale(painter, side));
  tw.scaleLocal(*pivot, glm::vec3(1.f), kSquashSeconds)
      .ease(engine::Ease::OutElastic, 1.f, 0.2f)
      .id(kStretchId);
}

}  // namespace painterjuice
