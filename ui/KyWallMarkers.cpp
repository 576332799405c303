#include "ui/KyWallMarkers.h"

#include "base/Var.h"
#include "board/KyManagerpoint.h"
#include "board/Ky_Wall_Manager.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

namespace {
glm::vec4 paintOf(const Ky_Wall_Manager& wall) {
  const KyBoderManager* b = wall.board.get();
  if (b && b->painterController) return Var::getWallColor(b->painterController->paintType);
  return Var::getWallColor(Var::getEnviromentColor());
}
}  // namespace

std::vector<KyWallMarkers::Mark> KyWallMarkers::marks() const {
  // The walls in the order the house was built, which is the order they are played.
  const auto walls = engine::Engine::current().world().findObjectsOfType<Ky_Wall_Manager>();
  std::vector<Mark> out(markers.size(), Mark::ToCome);
  for (std::size_t i = 0; i < out.size() && i < walls.size(); ++i) {
    const Ky_Wall_Manager& w = *walls[i];
    if (w.isFullyPainted)
      out[i] = Mark::Done;
    else if (w.canPaint)
      out[i] = Mark::Current;
  }
  return out;
}

void KyWallMarkers::update() {
  const auto now = marks();
  const auto walls = engine::Engine::current().world().findObjectsOfType<Ky_Wall_Manager>();
  for (std::size_t i = 0; i < markers.size(); ++i) {
    engine::GameObject* m = markers[i].get();
    if (!m) continue;
    auto* image = m->getComponent<engine::Image>();
    if (!image) continue;
    switch (now[i]) {
      case Mark::Done:
        // The wall's own paint: once the level is done the saved level, and with it the
        // level's colour, has already moved on.
        image->color = paintOf(*walls[i]);
        m->transform().setLocalScale(glm::vec3(1.f));
        break;
      case Mark::Current:
        image->color = {1.f, 1.f, 1.f, 1.f};
        m->transform().setLocalScale(glm::vec3(kCurrentScale));
        break;
      case Mark::ToCome:
        image->color = {1.f, 1.f, 1.f, 0.45f};
        m->transform().setLocalScale(glm::vec3(1.f));
        break;
    }
  }
}

void KyWallMarkers::registerType(engine::ComponentRegistry& r) {
  r.add<KyWallMarkers>("KyWallMarkers").field("markers", &KyWallMarkers::markers);
}
