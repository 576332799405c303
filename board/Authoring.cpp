/*
 * Ties each layout marker to the type and field names it is registered under, one function per
 * class.
 */
#include "board/Authoring.h"

#include "engine/scene/Registry.h"

// No fields to bind: the class declares no data.
void KyBoderHelper::registerType(engine::ComponentRegistry& r) { r.add<KyBoderHelper>("KyBoderHelper"); }

void Ky_Start_Pos::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_Start_Pos>("Ky_Start_Pos").field("board", &Ky_Start_Pos::board);
}

void Ky_WallPos::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_WallPos>("Ky_WallPos")
      .field("board", &Ky_WallPos::board)
      .field("positionSnaping", &Ky_WallPos::positionSnaping);
}
