#pragma once
// The move tip: the next swipe of a fewest-swipe way to finish the wall from where the painter
// stands and what is painted. The painter may stand on a blocked cell (a start on a fixture): then
// each first slide is tried and the best one kept. One bounded search per question; when the bound
// is hit the tip falls back to a move after which every tile left can still be painted.
#include <cstddef>
#include <optional>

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

// States one tip may store: small enough to answer within a frame on the largest walls.
inline constexpr std::size_t kTipStates = 250000;

// painted: cell indices (z * width + x) already painted; the painter's own cell counts as painted.
// The layout's start is ignored: the painter is at (x, z).
MoveTip moveTip(const Layout& layout, int x, int z, const Tiles& painted, std::size_t maxStates = kTipStates);

}  // namespace puzzle
