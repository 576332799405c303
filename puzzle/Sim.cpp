#include "puzzle/Sim.h"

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
  const int dx = moveDx(m), dz = moveDz(m);
  if (layout_.isBlocked(x_ + dx, z_ + dz)) return false;
  slide_.clear();
  while (!layout_.isBlocked(x_ + dx, z_ + dz)) {
    x_ += dx;
    z_ += dz;
    const int i = layout_.index(x_, z_);
    slide_.push_back(i);
    auto& p = paint_[static_cast<std::size_t>(i)];
    if (!p) p = 1, ++painted_;
  }
  ++moves_;
  return true;
}

int Sim::apply(const std::vector<Move>& moves) {
  int n = 0;
  for (Move m : moves) n += apply(m) ? 1 : 0;
  return n;
}

bool Sim::isPainted(int x, int z) const {
  return layout_.inside(x, z) && paint_[static_cast<std::size_t>(layout_.index(x, z))] != 0;
}

}  // namespace puzzle
