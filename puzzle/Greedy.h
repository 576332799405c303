#pragma once
// A measure of what a wall asks of a player: the swipes of one who never plans ahead. They take
// the slide that paints the most new tiles; when no slide paints anything, the fewest slides that
// reach one that does; ties go in the order right, left, up, down. A wall this player finishes in
// its fewest swipes asks nothing.
#include <vector>

#include "puzzle/Layout.h"

namespace puzzle {

struct GreedyPlay {
  bool finished = false;  // every free tile painted; false only when some tile cannot be reached
  int swipes = 0;         // moves that moved the painter
  std::vector<Move> moves;
};

GreedyPlay playGreedy(const Layout& layout);

}  // namespace puzzle
