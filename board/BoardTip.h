#pragma once
// The move tip for a board as it stands: where its painter is and what it has painted.
#include "board/KyBoderManager.h"
#include "puzzle/MoveTip.h"

// The tiles of the board painted so far, by the wall model's cell index.
puzzle::Tiles boardPainted(const KyBoderManager& board);

// Kind None when the board has no painter. See puzzle::moveTip for the guide.
puzzle::MoveTip boardMoveTip(const KyBoderManager& board, puzzle::TipGuide* guide = nullptr,
                             std::size_t maxStates = puzzle::kTipStates);
// Sets the guide to follow the solution from where the painter stands now; false when the
// board has no painter or the moves are no way through this wall.
bool guideFromHere(const KyBoderManager& board, puzzle::TipGuide& guide,
                   const std::vector<puzzle::Move>& path);
