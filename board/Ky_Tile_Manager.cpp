// A tile's fields by the names wall layouts use; the rest of the class is its header.
#include "board/Ky_Tile_Manager.h"

#include "engine/scene/Registry.h"

void Ky_Tile_Manager::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_Tile_Manager>("Ky_Tile_Manager")
      .field("x_pos", &Ky_Tile_Manager::x_pos)
      .field("z_pos", &Ky_Tile_Manager::z_pos)
      .field("isUsed", &Ky_Tile_Manager::isUsed)
      .field("isPainted", &Ky_Tile_Manager::isPainted)
      .field("isPainterStartTile", &Ky_Tile_Manager::isPainterStartTile);
}
