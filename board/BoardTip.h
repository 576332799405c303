#pragma once
// The move tip for a board as it stands: where its painter is and what it has painted.
#include "board/KyBoderManager.h"
#include "puzzle/MoveTip.h"

// The tiles of the board painted so far, by the wall model's cell index.
puzzle::Tiles boardPainted(const KyBoderManager& board);

// Kind None when the board has no painter.
puzzle::MoveTip boardMoveTip(const KyBoderManager& board, std::size_t maxStates = puzzle::kTipStates);
