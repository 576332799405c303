/*
 * Replays moves on its own copy of the layout, updating paint, position and last slide together
 * when a move succeeds.
 */
#include "puzzle/Sim.h"

#include <utility>

#include "puzzle/WallState.h"

namespace puzzle {

Sim::Sim(const Layout& layout)
    : layout_(layout),
      paint_(static_cast<std::size_t>(layout.width * layout.height), 0),
      x_(layout.startX),
      z_(layout.startZ),
      free_(layout.freeCount()) {
  if (!layout_.isBlocked(x_, z_)) {
    paint_[static_cast<std::size_t>(layout_.index(x_, z_))] = 1;
    painted_ = 1;
  }
}

bool Sim::apply(Move m) {
  std::vector<int> cells = slideCells(layout_, x_, z_, m);
  if (cells.empty()) return false;
  for (int i : cells) {
    auto& p = paint_[static_cast<std::size_t>(i)];
    // Counts a cell only on its first crossing, so painted_ stays comparable with free_.
    if (!p) p = 1, ++painted_;
  }
  // With width 5, landing index 13 gives x 3 and z 2; this must precede the move out of cells.
  x_ = cells.back() % layout_.width;
  z_ = cells.back() / layout_.width;
  slide_ = std::move(cells);
  ++moves_;
  return true;
}

int Sim::apply(const std::vector<Move>& moves) {
  int n = 0;
  for (Move m : moves) n += apply(m) ? 1 : 0;
  return n;
}

bool Sim::isPainted(int x, int z) const {
  // The inside test comes first so that paint_ is not indexed for off-wall coordinates.
  return layout_.inside(x, z) && paint_[static_cast<std::size_t>(layout_.index(x, z))] != 0;
}

}  // namespace puzzle
