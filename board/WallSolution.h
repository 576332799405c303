#pragma once
// The fewest moves that paint the rest of a board from where its painter stands now, with the
// tiles already painted counted as done. The automation's solve and the on-wall move hints
// read the same answer.
#include <cstddef>
#include <optional>

#include "board/KyBoderManager.h"
#include "puzzle/Search.h"

// Empty when the board has no painter or does not fit the wall model; otherwise the search's
// answer (solved, or why not).
std::optional<puzzle::Solution> solveRestOfBoard(const KyBoderManager& board, std::size_t maxStates = 400000);

// The first move of such a solution; empty when there is none or nothing is left to paint.
std::optional<KyBoderManager::MOVE_SIDE> nextMoveOnBoard(const KyBoderManager& board,
                                                         std::size_t maxStates = 400000);
