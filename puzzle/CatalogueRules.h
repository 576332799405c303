#pragma once
// What makes a wall fit for the catalogue, asked by the generator as it keeps walls and by the
// checker over every committed layout: it can be painted to the last tile, no position the player
// can reach traps them, and it is more than a token puzzle.
#include <string>
#include <vector>

#include "puzzle/Solver.h"

namespace puzzle {

// One swipe is no puzzle anywhere; a plain wall the draw can give needs three.
inline int leastCatalogueSwipes(bool plainAndDrawable) { return plainAndDrawable ? 3 : 2; }

// Every rule the report breaks, in order; empty when the wall is fit. When the search stopped
// before the fewest swipes were known, its lower bound stands in for them.
inline std::vector<std::string> catalogueRuleBreaks(const Report& r, int leastSwipes) {
  if (!r.error.empty()) return {"the solver cannot take it: " + r.error};
  std::vector<std::string> out;
  if (!r.paintable) out.push_back("cannot be fully painted");
  if (r.hasDeadEnd) out.push_back("has a dead end");
  if (out.empty()) {
    const int swipes = r.fewestSwipes.value_or(r.swipesLowerBound);
    if (swipes < leastSwipes) out.push_back("trivial: finished in " + std::to_string(swipes) + " swipes");
  }
  return out;
}

}  // namespace puzzle
