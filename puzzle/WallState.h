#pragma once
// A played wall as it stands (its cells, where the painter is and what is painted) and the slide
// rule that moves it, in one place. The rule is written once for the whole game: a painter sent
// one way keeps going, cell by cell, until the next cell that way is blocked or off the wall, and
// it crosses (and paints) every cell it enters. The board, the simulator, the stop graph, the
// generator, the checker and the solver all move painters through slideFrom.
//
// The board keeps one WallState and its tiles and painter show it; the tip, the tutorial's hand
// and the automation's solve read it. A plain value: copy it to remember a position, hand it back
// to return there.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "puzzle/Layout.h"
#include "puzzle/StopGraph.h"

namespace puzzle {

// Slides from (x, z) towards m. isBlocked(x, z) must be true for a blocked cell and for every
// cell off the wall. enter(x, z) is called for each cell the slide enters, in order, the landing
// cell last. Returns how many cells were entered: 0 when the first cell that way is blocked, and
// then the painter does not move.
template <class IsBlocked, class Enter>
int slideFrom(int x, int z, Move m, const IsBlocked& isBlocked, Enter&& enter) {
  const int dx = moveDx(m), dz = moveDz(m);
  int entered = 0;
  while (!isBlocked(x + dx, z + dz)) {
    x += dx;
    z += dz;
    ++entered;
    enter(x, z);
  }
  return entered;
}

// The cell indices a slide on a layout enters, the landing cell last; empty when it cannot move.
inline std::vector<int> slideCells(const Layout& layout, int x, int z, Move m) {
  std::vector<int> cells;
  slideFrom(
      x, z, m, [&layout](int cx, int cz) { return layout.isBlocked(cx, cz); },
      [&](int cx, int cz) { cells.push_back(layout.index(cx, cz)); });
  return cells;
}

class WallState {
 public:
  WallState() = default;
  // The painter on the layout's start with nothing painted yet; noPainter leaves it off the wall.
  explicit WallState(Layout layout, bool noPainter = false)
      : layout_(std::move(layout)),
        paint_(layout_.blocked.size(), 0),
        x_(noPainter ? -1 : layout_.startX),
        z_(noPainter ? -1 : layout_.startZ),
        free_(layout_.freeCount()) {}

  // The cells. Its start is where the painter began, not where it stands now.
  const Layout& layout() const { return layout_; }
  int width() const { return layout_.width; }
  int height() const { return layout_.height; }
  bool hasPainter() const { return layout_.inside(x_, z_); }
  int x() const { return x_; }
  int z() const { return z_; }
  // The cells with the painter's cell as their start, as the searches take them.
  Layout fromPainter() const {
    Layout l = layout_;
    l.startX = x_;
    l.startZ = z_;
    return l;
  }

  bool isPainted(int x, int z) const {
    return layout_.inside(x, z) && paint_[static_cast<std::size_t>(layout_.index(x, z))] != 0;
  }
  int freeCount() const { return free_; }
  int paintedCount() const { return painted_; }
  int unpaintedCount() const { return free_ - painted_; }
  // Free cells painted, by cell index; only walls of at most kMaxCells cells have them all.
  Tiles paintedTiles() const {
    Tiles t;
    const std::size_t n = std::min(paint_.size(), static_cast<std::size_t>(kMaxCells));
    for (std::size_t i = 0; i < n; ++i)
      if (paint_[i]) t.set(i);
    return t;
  }

  // The cells a slide from the painter's cell enters, the landing cell last; empty when the
  // painter cannot leave that way (or there is none).
  std::vector<int> slide(Move m) const {
    if (!hasPainter()) return {};
    return slideCells(layout_, x_, z_, m);
  }
  // Paints a free cell; blocked cells and cells off the wall stay as they are. True when it was
  // not painted before.
  bool paint(int x, int z) {
    if (layout_.isBlocked(x, z)) return false;
    auto& p = paint_[static_cast<std::size_t>(layout_.index(x, z))];
    if (p) return false;
    p = 1;
    ++painted_;
    return true;
  }
  // The painter's cell: a landing, or a position set back.
  void standAt(int x, int z) {
    x_ = x;
    z_ = z;
  }
  // The whole slide at once: every cell painted, the painter on the landing cell. False, changing
  // nothing, when the painter cannot leave that way.
  bool apply(Move m) {
    const std::vector<int> cells = slide(m);
    if (cells.empty()) return false;
    for (int c : cells) paint(c % layout_.width, c / layout_.width);
    standAt(cells.back() % layout_.width, cells.back() / layout_.width);
    return true;
  }

  bool operator==(const WallState& o) const {
    return x_ == o.x_ && z_ == o.z_ && paint_ == o.paint_ && layout_.width == o.layout_.width &&
           layout_.blocked == o.layout_.blocked;
  }

 private:
  Layout layout_;
  std::vector<std::uint8_t> paint_;  // per cell index
  int x_ = -1, z_ = -1;
  int painted_ = 0, free_ = 0;
};

}  // namespace puzzle
