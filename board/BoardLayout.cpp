/*
 * Flattens a board into the plain grid the puzzle code works on. A cell whose tile is missing
 * counts as blocked, just like a used one.
 */
#include "board/BoardLayout.h"

std::optional<puzzle::Layout> boardLayout(const KyBoderManager& board) {
  if (!board.painter || board.width() <= 0 || board.height() <= 0) return std::nullopt;
  puzzle::Layout layout;
  layout.width = board.width();
  layout.height = board.height();
  layout.blocked.assign(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height), 0);
  for (int z = 0; z < layout.height; ++z)
    for (int x = 0; x < layout.width; ++x)
      if (const Ky_Tile_Manager* t = board.GetTile(x, z); !t || t->isUsed)
        layout.blocked[static_cast<std::size_t>(layout.index(x, z))] = 1;
  // During a slide this is still the cell the painter left; landing() moves it on.
  layout.startX = board.painter->x_pos;
  layout.startZ = board.painter->z_pos;
  return layout;
}
