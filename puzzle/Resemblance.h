#pragma once
// How near two walls of one house are as puzzles: the fewest cells that differ under every
// symmetry of the grid (the four of a rectangle, the eight of a square) and a move of at most one
// cell each way. Walls of one height but different widths are compared with the narrower one laid
// anywhere across the wider: the wider one's cells beside it count as differing where free (a
// blocked column is as good as the wall's edge). Starts are not looked at: one grid with another
// start is the same puzzle to a player.
#include <string>

#include "puzzle/Layout.h"

namespace puzzle {

struct Resemblance {
  bool comparable = false;  // the same height, or the same size turned a quarter
  bool sameGrid = false;    // the same blocked cells under a symmetry, unmoved (or the narrower wall's
                            // cells with only blocked cells beside them)
  int differingCells = 0;   // the fewest, over all symmetries and moves
  int cells = 0;            // of the larger wall
  std::string how;          // the symmetry and move that gave the fewest: "mirrored left-right, moved 1,0"

  // Fewer differing cells than this and two walls read as one: 15 % of the cells, and 3 on walls
  // of 24 cells or fewer.
  static int leastApart(int cells);
  bool tooAlike() const { return comparable && (sameGrid || differingCells < leastApart(cells)); }
};

Resemblance resemble(const Layout& a, const Layout& b);

}  // namespace puzzle
