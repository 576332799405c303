/*
 * Rounds a transform's scale down to whole units and places two others at opposite corners of a
 * board, whose size is read from its local scale in x and z.
 */
#include "board/Authoring.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

void KyBoderHelper::apply() {
  glm::vec3 s = transform().localScale();
  // Rounds down, never to nearest: 7.9 becomes 7, and 0.9 becomes 0.
  transform().setLocalScale({std::floor(s.x), s.y, std::floor(s.z)});
}

void Ky_Start_Pos::apply() {
  if (!board) return;
  const glm::vec3 s = board->transform().localScale();
  // A 12 by 8 board gives (-6, 0, -4), so the children below count their offsets from that corner.
  transform().setLocalPosition({-s.x / 2.f, 0.f, -s.z / 2.f});
  for (auto* child : transform().children()) {
    const glm::vec3 p = child->localPosition();
    // Floor goes towards negative infinity: 2.9 becomes 2, -0.2 becomes -1.
    child->setLocalPosition({std::floor(p.x), p.y, std::floor(p.z)});
  }
}

void Ky_WallPos::apply() {
  if (!board || !positionSnaping) return;
  const glm::vec3 s = board->transform().localScale();
  transform().setLocalPosition({s.x / 2.f, 0.f, s.z / 2.f});
}

void KyBoderHelper::registerType(engine::ComponentRegistry& r) { r.add<KyBoderHelper>("KyBoderHelper"); }

void Ky_Start_Pos::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_Start_Pos>("Ky_Start_Pos").field("board", &Ky_Start_Pos::board);
}

void Ky_WallPos::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_WallPos>("Ky_WallPos")
      .field("board", &Ky_WallPos::board)
      .field("positionSnaping", &Ky_WallPos::positionSnaping);
}
