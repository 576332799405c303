#pragma once
// The move tip: the next swipe of a fewest-swipe way to finish the wall from where the painter
// stands and what is painted. The painter may stand on a blocked cell (a start on a fixture): then
// each first slide is tried and the best one kept. One bounded search per question; when the bound
// is hit the tip falls back to a move after which every tile left can still be painted.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "puzzle/Layout.h"
#include "puzzle/StopGraph.h"

namespace puzzle {

struct MoveTip {
  enum class Kind {
    Fewest,     // the move starts a fewest-swipe finish; swipesLeft counts it
    Finishing,  // the search hit its bound: the move still leads to a finished wall
    Finished,   // nothing is left to paint
    None,       // no move finishes the wall, or none could be proved to within the bound
  };
  Kind kind = Kind::None;
  std::optional<Move> move;
  int swipesLeft = -1;     // with Fewest: the fewest swipes that finish the wall, this one included
  std::size_t states = 0;  // states the searches stored, for the benchmark
};

// States one tip may store: over twice the most any position of the catalogue's largest walls
// was measured to need (some 96,000, the start of 12x8/14), so that every catalogue tip is a
// fewest-swipe one; the fallback is for walls harder than those. Its time is in
// bench/TipBench.cpp.
inline constexpr std::size_t kTipStates = 250000;

// A fewest-swipe solution being followed: every position along it has its tip at once, as what
// is left of a shortest solution is a shortest solution from there. Seeded from a stored
// solution of the wall, or by the last search that found one.
class TipGuide {
 public:
  // The solution from the painter at (x, z) with those tiles painted.
  void follow(const Layout& layout, int x, int z, const Tiles& painted, const std::vector<Move>& path);
  void clear();
  bool empty() const { return moves_.empty(); }
  // The next move and the swipes left, this one included, when the position lies on the solution.
  std::optional<std::pair<Move, int>> at(const Layout& layout, int x, int z, const Tiles& painted) const;

 private:
  struct Step {
    int cell = -1;
    Tiles painted;
  };
  std::vector<Step> steps_;  // the position before each move
  std::vector<Move> moves_;
};

// painted: cell indices (z * width + x) already painted; the painter's own cell counts as painted.
// The layout's start is ignored: the painter is at (x, z). With a guide, a position on its
// solution is answered from it, and a search that finds a solution becomes the guide's.
MoveTip moveTip(const Layout& layout, int x, int z, const Tiles& painted, std::size_t maxStates = kTipStates,
                TipGuide* guide = nullptr);

}  // namespace puzzle
