#pragma once
// The next move from a wall as it stands, for everything that shows or plays one: the move tip,
// the tutorial's hand and the automation's solve.
#include <cstddef>
#include <optional>

#include "puzzle/MoveTip.h"
#include "puzzle/Search.h"
#include "puzzle/WallState.h"

namespace puzzle {

// The next swipe of a fewest-swipe finish from this state (see MoveTip for the kinds). With a
// guide, a position on its solution is answered from it.
MoveTip nextMove(const WallState& state, TipGuide* guide = nullptr, std::size_t maxStates = kTipStates);

// A whole fewest-swipe finish from this state, nextMove after nextMove; Unknown when one of them
// is not settled within maxStates. Empty when there is no painter or the wall has more than
// kMaxCells cells.
std::optional<Solution> finishFrom(const WallState& state, std::size_t maxStates = 400000);

// Sets the guide to follow these moves from this state; false when they are no way through it.
bool followFrom(TipGuide& guide, const WallState& state, const std::vector<Move>& path);

}  // namespace puzzle
