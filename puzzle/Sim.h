#pragma once
// Plays moves on a layout exactly as the game does. Works on the grid itself, not on the solver's
// graphs, so tests can use it to check the solver's answers independently.
#include <vector>

#include "puzzle/Layout.h"

namespace puzzle {

struct Sim {
  // The painter appears on the start cell and paints it.
  explicit Sim(const Layout& layout);

  // Slides until the next cell is blocked or outside, painting every cell crossed. Returns false,
  // changing nothing, when the neighbouring cell that way is already blocked or outside.
  bool apply(Move m);
  // Applies the moves in order; returns how many of them moved the painter.
  int apply(const std::vector<Move>& moves);

  int x() const { return x_; }
  int z() const { return z_; }
  bool isPainted(int x, int z) const;
  int paintedCount() const { return painted_; }
  int freeCount() const { return free_; }
  bool done() const { return painted_ == free_; }
  int moves() const { return moves_; }  // moves that moved the painter
  // Cells entered by the last successful move, in order (the landing cell last).
  const std::vector<int>& lastSlide() const { return slide_; }
  const Layout& layout() const { return layout_; }

 private:
  Layout layout_;
  std::vector<std::uint8_t> paint_;
  std::vector<int> slide_;
  int x_ = 0, z_ = 0;
  int painted_ = 0, free_ = 0, moves_ = 0;
};

}  // namespace puzzle
