#pragma once
// The next move from a wall as it stands, for everything that shows or plays one: the move tip,
// the tutorial's hand and the automation's solve.
#include <cstddef>
#include <optional>

#include "puzzle/MoveTip.h"
#include "puzzle/Search.h"
#include "puzzle/WallState.h"

namespace puzzle {

// The next swipe of a fewest-swipe finish from this state (see MoveTip for the kinds), at once:
// a plain search bounded by maxStates, then, with deepStates, one with exact bounds bounded by
// that. With a guide, a position on its solution is answered from it, and a search that finds a
// solution becomes the guide's.
MoveTip nextMove(const WallState& state, TipGuide* guide = nullptr, std::size_t maxStates = kTipStates,
                 std::size_t deepStates = 0);

// The same answer worked out over frames (TipSearch::think), for a screen that must keep to its
// frame budget; once done, teach hands the guide the solution found.
TipSearch nextMoveSearch(const WallState& state, const TipGuide* guide = nullptr,
                         std::size_t maxStates = kTipStates);
void teach(TipGuide& guide, const WallState& state, const TipSearch& search);

// A whole fewest-swipe finish from this state, nextMove after nextMove (with the search with
// exact bounds after the plain one); Unknown when one of them is not settled within maxStates
// and then kTipDeepStates. Empty when there is no painter or the wall has more than
// kMaxCells cells.
std::optional<Solution> finishFrom(const WallState& state, std::size_t maxStates = 400000);

// Sets the guide to follow these moves from this state; false when they are no way through it.
bool followFrom(TipGuide& guide, const WallState& state, const std::vector<Move>& path);

}  // namespace puzzle
