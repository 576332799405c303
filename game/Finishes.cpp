#include "game/Finishes.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "base/Accessibility.h"
#include "base/Var.h"
#include "board/KyManagerpoint.h"
#include "engine/render/RenderComponents.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

namespace finishes {
namespace {
// A group of emitters that lives for a while and then goes; its drops live on in the world.
engine::GameObject& emitterGroup(const char* name, engine::GameObject* parent, float lifetime) {
  auto& world = engine::Engine::current().world();
  engine::GameObject& group = world.createObject(name, parent);
  engine::ObjRef ref(&group);
  engine::Tweens::get().sequence().appendInterval(lifetime).appendCallback([ref] {
    if (ref) engine::Engine::current().world().destroy(*ref);
  });
  return group;
}

engine::ParticleEmitter& emitterAt(engine::GameObject& group, glm::vec3 localPosition, glm::vec4 colour) {
  engine::GameObject& o = engine::Engine::current().world().createObject("Emitter", &group);
  o.transform().setLocalPosition(localPosition);
  auto& e = o.addComponent<engine::ParticleEmitter>();
  e.startColor = colour;
  e.emitting = false;
  return e;
}
}  // namespace

glm::vec4 burstColour(const glm::vec4& paint) { return glm::mix(paint, glm::vec4(1.f), kBurstLighten); }

void celebrateWall(Ky_Wall_Manager& wall) {
  KyBoderManager* board = wall.board.get();
  if (!board || !board->tilesParent || !board->painterController) return;
  const glm::vec4 paint = Var::getWallColor(board->painterController->paintType);
  auto& tw = engine::Tweens::get();
  // Flash: the grout between the tiles lights up and dims back, so the wall glows through its
  // seams while every tile keeps showing its paint.
  if (engine::Transform* seams = board->transform().find(KyBoderManager::kBackingName))
    if (auto* r = seams->gameObject().getComponent<engine::MeshRenderer>()) {
      engine::GameObject* backing = &seams->gameObject();
      engine::Ref<engine::MeshRenderer> renderer(r);
      const glm::vec4 rest = r->material().color;
      r->setColor(kFlashColor);
      tw.floatTo(
            backing, [] { return 0.f; },
            [renderer, rest](float u) {
              if (renderer) renderer->setColor(glm::mix(kFlashColor, rest, u));
            },
            1.f, kFlashSeconds)
          .ease(engine::Ease::InOutSine);
    }
  // Burst: drops of paint thrown off the face of the wall from points spread over it. With
  // reduced motion the seams' glow, a fade, is the whole of it.
  if (accessibility::reducedMotion()) return;
  engine::GameObject& group = emitterGroup(kBurstName, board->tilesParent.get(), 1.5f);
  const int w = std::max(1, board->width()), h = std::max(1, board->height());
  std::vector<engine::Ref<engine::ParticleEmitter>> points;
  for (int i = 0; i < kBurstPoints; ++i) {
    // A fixed spread over the wall: a 4 x 2 lattice, the same on every wall of a size.
    const float x = (static_cast<float>(i % 4) + 0.5f) / 4.f * static_cast<float>(w);
    const float z = (static_cast<float>(i / 4) + 0.5f) / 2.f * static_cast<float>(h);
    points.emplace_back(&emitterAt(group, {x, 0.3f, z}, burstColour(paint)));
  }
  // The drawing side counts what an emitter had sent out before it first saw it as old: burst
  // once it has been drawn a frame.
  tw.sequence().appendInterval(kBurstDelay).appendCallback([points] {
    for (auto& e : points)
      if (e) e->emit(kBurstDrops);
  });
}

void celebrateLevel(engine::GameObject& houseRoot) {
  if (accessibility::reducedMotion()) return;  // no confetti
  engine::GameObject& group = emitterGroup(kConfettiName, &houseRoot, kConfettiSeconds + 1.5f);
  const Var::WALL_PAINT colours[] = {Var::PINK, Var::BLUE, Var::RED, Var::PURPLE, Var::GREEN, Var::YELLOW};
  std::vector<engine::Ref<engine::ParticleEmitter>> emitters;
  for (int i = 0; i < 6; ++i) {
    // Round the top of the house, just over the roof.
    const float a = static_cast<float>(i) / 6.f * 6.2831853f;
    auto& e =
        emitterAt(group, {0.45f * std::cos(a), 0.62f, 0.45f * std::sin(a)}, Var::getWallColor(colours[i]));
    e.rate = kConfettiRate;
    e.emitting = true;
    emitters.emplace_back(&e);
  }
  engine::Tweens::get().sequence().appendInterval(kConfettiSeconds).appendCallback([emitters] {
    for (auto& e : emitters)
      if (e) e->stop();
  });
}

}  // namespace finishes
