#pragma once
// The slide rule, written once for the whole game: a painter sent one way keeps going, cell by
// cell, until the next cell that way is blocked or off the wall, and it crosses (and paints)
// every cell it enters. The board, the simulator, the stop graph, the generator, the checker and
// the solver all move painters through this function.
#include <vector>

#include "puzzle/Layout.h"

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

}  // namespace puzzle
