/*
 * Dresses the painter for a level and recolours its skin. prepare() fixes the character kind and
 * paint type, which the board later reads to turn the painter and colour tiles, then passes the
 * paint type to the skin's colour component.
 */
#include "board/KyManagerpoint.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

void KyManagerpoint::prepare(Var::CHARACTER_TYPE type) {
  charType = type;
  paintType = Var::getEnviromentColor();
  const glm::vec4 colour = Var::getPainterColor(paintType);
  if (auto* r = getComponent<engine::MeshRenderer>()) r->setColor(colour);
  if (paintParticles) paintParticles->startColor = colour;
  // A kind without a path gets no new skin, and skinObject keeps what it held.
  if (const char* path = Var::getCharacterPath(type)) {
    if (engine::GameObject* skin = gameObject().world().instantiate(path, &gameObject())) {
      skinObject = skin;
      // Set after parenting, so the pose is relative to the painter.
      skin->transform().setLocalEulerAngles({90.f, 0.f, 0.f});
      skin->transform().setLocalPosition({0.f, 0.f, 0.f});
    }
  }
  // Also recolours a skin that was already set in the skinObject field.
  if (skinObject)
    if (auto* colours = skinObject->getComponent<KyPlayerColorMaanager>()) colours->changeColor(paintType);
}

// Parts share an atlas: the offset picks the colour's cell and the scale narrows the texture to
// one cell. Empty entries and parts without a renderer are skipped.
void KyPlayerColorMaanager::changeColor(Var::WALL_PAINT type) {
  const glm::vec2 offset = Var::getAtlasOffset(type);
  for (auto& m : materials) {
    if (!m) continue;
    if (auto* r = m->getComponent<engine::MeshRenderer>()) {
      r->setTextureOffset(offset);
      r->setTextureScale(glm::vec2(Var::kAtlasCellScale));
    }
  }
}

void KyManagerpoint::registerType(engine::ComponentRegistry& r) {
  r.add<KyManagerpoint>("KyManagerpoint")
      .field("charType", &KyManagerpoint::charType)
      .field("paintType", &KyManagerpoint::paintType)
      .field("paintParticles", &KyManagerpoint::paintParticles)
      .field("skinObject", &KyManagerpoint::skinObject);
}

void KyPlayerColorMaanager::registerType(engine::ComponentRegistry& r) {
  r.add<KyPlayerColorMaanager>("KyPlayerColorMaanager").field("materials", &KyPlayerColorMaanager::materials);
}

void KyPlayerManager::registerType(engine::ComponentRegistry& r) {
  r.add<KyPlayerManager>("KyPlayerManager").field("rotator", &KyPlayerManager::rotator);
}
