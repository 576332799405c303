/*
 * Keeps a wall in play: its fixed cells, the painter's position and which cells are painted. A
 * move first works out the cells entered, then paints them one by one, then puts the painter on
 * the last, so the painted count stays in step with the marks.
 */
#include "puzzle/WallState.h"

#include <algorithm>
#include <utility>

#include "puzzle/SlideRule.h"

namespace puzzle {

WallState::WallState(Layout layout, bool noPainter)
    : layout_(std::move(layout)),
      paint_(layout_.blocked.size(), 0),
      x_(noPainter ? -1 : layout_.startX),
      z_(noPainter ? -1 : layout_.startZ),
      free_(layout_.freeCount()) {}

// Only the start changes in the copy; paint is not carried over.
Layout WallState::fromPainter() const {
  Layout l = layout_;
  l.startX = x_;
  l.startZ = z_;
  return l;
}

bool WallState::isPainted(int x, int z) const {
  return layout_.inside(x, z) && paint_[static_cast<std::size_t>(layout_.index(x, z))] != 0;
}

Tiles WallState::paintedTiles() const {
  Tiles t;
  const std::size_t n = std::min(paint_.size(), static_cast<std::size_t>(kMaxCells));
  for (std::size_t i = 0; i < n; ++i)
    if (paint_[i]) t.set(i);
  return t;
}

std::vector<int> WallState::slide(Move m) const {
  if (!hasPainter()) return {};
  return slideCells(layout_, x_, z_, m);
}

// The count rises only when a mark changes, so crossing a cell again is harmless.
bool WallState::paint(int x, int z) {
  if (layout_.isBlocked(x, z)) return false;
  auto& p = paint_[static_cast<std::size_t>(layout_.index(x, z))];
  if (p) return false;
  p = 1;
  ++painted_;
  return true;
}

void WallState::standAt(int x, int z) {
  x_ = x;
  z_ = z;
}

// The cell being left is not among those painted, so a new wall's start stays unpainted until a
// slide enters it or paint is called on it.
bool WallState::apply(Move m) {
  const std::vector<int> cells = slide(m);
  if (cells.empty()) return false;
  for (int c : cells) paint(c % layout_.width, c / layout_.width);
  standAt(cells.back() % layout_.width, cells.back() / layout_.width);
  return true;
}

}  // namespace puzzle
