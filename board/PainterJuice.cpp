/*
 * Adds the motion effects of a slide: the painter stretches as it goes and squashes as it lands,
 * its particles thicken, and paint wipes across a tile. stretch and squash scale the same pivot
 * under one tween id, so whichever comes later replaces the other; both do nothing without a pivot
 * or under reduced motion.
 */
#include "board/PainterJuice.h"

#include <algorithm>

#include "base/Accessibility.h"
#include "engine/render/RenderComponents.h"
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
  // The skin's rotator is scaled, leaving the painter object's own scale to the wall's show and
  // hide tweens.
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
  if (!pivot || accessibility::reducedMotion()) return;
  auto& tw = engine::Tweens::get();
  tw.kill(kStretchId);
  // The stretch takes at most half the slide, so a short one still reaches full length: 0.07
  // seconds gives 0.035, and from 0.12 up it stays 0.06.
  tw.scaleLocal(*pivot, stretchedScale(painter, side), std::min(0.06f, slideSeconds * 0.5f))
      .ease(engine::Ease::OutQuad)
      .id(kStretchId);
}

void squash(KyManagerpoint& painter, KyBoderManager::MOVE_SIDE side) {
  engine::GameObject* pivot = pivotOf(painter);
  if (!pivot || accessibility::reducedMotion()) return;
  auto& tw = engine::Tweens::get();
  tw.kill(kStretchId);
  // Set at once, wherever the stretch had got to, so the spring back to 1 starts from the full
  // squash.
  pivot->transform().setLocalScale(squashedScale(painter, side));
  tw.scaleLocal(*pivot, glm::vec3(1.f), kSquashSeconds)
      .ease(engine::Ease::OutElastic, 1.f, 0.2f)
      .id(kStretchId);
}

void trail(KyManagerpoint& painter, bool sliding) {
  engine::ParticleEmitter* e = painter.paintParticles.get();
  if (!e) return;
  // Read once, before the rate is first overwritten; a later reading could take the trail's rate
  // for the resting one.
  if (painter.restParticleRate < 0.f) painter.restParticleRate = e->rate;
  e->rate = sliding ? std::max(kTrailRate, painter.restParticleRate) : painter.restParticleRate;
}

void wipe(Ky_Tile_Manager& tile, KyBoderManager::MOVE_SIDE side) {
  if (side < KyBoderManager::RIGHT || side > KyBoderManager::DOWN) return;
  engine::Transform& t = tile.transform();
  // These are the values the wipe ends on, so the tile should be at rest when this is called.
  const glm::vec3 rest = t.localPosition(), restScale = t.localScale();
  // The board's x for RIGHT and LEFT, its z for UP and DOWN; the sign is the way of travel.
  const bool alongX = side == KyBoderManager::RIGHT || side == KyBoderManager::LEFT;
  const float sign = side == KyBoderManager::RIGHT || side == KyBoderManager::UP ? 1.f : -1.f;
  const int axis = alongX ? 0 : 2;
  engine::Ref<Ky_Tile_Manager> ref(&tile);
  // With rest 2.5, scale 1 and f 0.5, RIGHT gives centre 2.25 and a span of 2.0 to 2.5 for a
  // unit-wide mesh: the near edge stays at 2.0. At u = 1 the tile is back at rest exactly.
  auto set = [ref, rest, restScale, axis, sign](float u) {
    if (!ref) return;
    const float f = kWipeFrom + (1.f - kWipeFrom) * u;
    glm::vec3 s = restScale, p = rest;
    s[axis] = restScale[axis] * f;
    // The edge behind the painter stays put; the far edge moves on with the paint.
    p[axis] = rest[axis] - sign * restScale[axis] * (1.f - f) * 0.5f;
    ref->transform().setLocalScale(s);
    ref->transform().setLocalPosition(p);
  };
  set(0.f);
  // The tile is already narrowed by the call above, so it isn't drawn at full size before the
  // tween's first step.
  engine::Tweens::get()
      .floatTo(
          &tile.gameObject(), [] { return 0.f; }, set, 1.f, kWipeSeconds)
      .ease(engine::Ease::OutQuad);
}

}  // namespace painterjuice
